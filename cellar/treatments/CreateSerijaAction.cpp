#include "CreateSerijaAction.h"

#include "cellar/treatments/TreatmentSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "ModelChoicePropertyComponent.h"

#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

#include <cmath>

namespace
{
    const SettingKey& labelKey = TreatmentSettingKeys::serijaOznaka;
    const SettingKey& modelKey = TreatmentSettingKeys::serijaModel;
    const SettingKey& kvalitetaKey = TreatmentSettingKeys::serijaKvaliteta;

    constexpr int maxChars = 200;
} // namespace

CreateSerijaAction::CreateSerijaAction (int letnik) : SortaListener (1)
{
    auto& settings = SettingsStore::current();

    juce::Array<juce::PropertyComponent*> rows;
    labelValue = settings.getValue (labelKey, "1");
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (labelValue, TRANS ("Serija"), maxChars, false));

    if (letnik < 0)
        letnik = juce::Time::getCurrentTime().getYear();
    acceptedLetnik = letnik;
    // Listening first: a Value tells only the listeners it has when it changes,
    // and the check runs once for the starting vintage too.
    letnikValue.addListener (this);
    letnikValue = letnik;
    // A vintage is a whole year; the check of the year warns of a 0 typed,
    // which stands only for the vintage of a batch stored without one.
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                            letnikValue, TRANS ("Letnik"), maxChars,
                                            MostrelNumberPropertyComponent::Kind::whole,
                                            MostrelNumberPropertyComponent::Limits{0, 0.0, 2499.0}));

    sortaPicker = MostrelPropertyPanel::addRow (
        rows, std::make_unique<SortaButtonPropertyComponent> (TRANS ("Izberi sorto"), TRANS ("Sorta"), this, 1));

    modelValue = settings.getIntValue (modelKey, 1);
    MostrelLog::write ("CreateSerijaAction::CreateSerijaAction", "serija model:" + modelValue.toString());
    modelChoice = MostrelPropertyPanel::addRow (
        rows, ModelChoicePropertyComponent::loadAndCreate (modelValue, TRANS ("Steklenica")));

    kvalitetaValue = settings.getIntValue (kvalitetaKey, 1);
    kvalitetaChoice = MostrelPropertyPanel::addRow (
        rows, KvalitetaChoicePropertyComponent::loadAndCreate (kvalitetaValue, TRANS ("Kvaliteta")));

    steviloValue = "0";

    panel.addSection (TRANS ("Nova serija"), rows, true);
    addAndMakeVisible (panel);
    setSize (800, 600);
}

CreateSerijaAction::~CreateSerijaAction()
{
    letnikValue.removeListener (this);
}

void CreateSerijaAction::addCountSection()
{
    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelNumberPropertyComponent> (steviloValue, TRANS ("serija_stevilo"), maxChars,
                                                                MostrelNumberPropertyComponent::Kind::whole,
                                                                MostrelNumberPropertyComponent::Limits{0, 0.0, {}}));
    panel.addSection (TRANS ("Dodatno"), rows, true);
    resized();
}

void CreateSerijaAction::resized()
{
    panel.setBounds (getLocalBounds());
}

void CreateSerijaAction::valueChanged (juce::Value& value)
{
    // An emptied year is refused when the batch is saved, not replaced by
    // the year the row held before.
    if (!value.refersToSameSourceAs (letnikValue) || letnikValue.toString().trim().isEmpty())
        return;

    if (!DateTime::checkLetnik (letnikValue, acceptedLetnik))
        showMessage (2, TRANS ("Opozorilo"), TRANS ("Vrednost za letnik naj bo med 0 in 2500"), this);
    MostrelLog::write ("CreateSerijaAction::valueChanged", "letnik value changed");
}

void CreateSerijaAction::setSortaIDN (const sorta& record, int which)
{
    constexpr const char* tag = "CreateSerijaAction::setSortaIDN";
    MostrelLog::writeFormatted (tag, "inside which:%d", which);
    SortaListener::setSortaIDN (record, which);
    variety = getSorta (which);
    MostrelLog::write (tag, "end sorta:" + variety.sorta);
}

bool CreateSerijaAction::prepareToSaveAction()
{
    constexpr const char* tag = "CreateSerijaAction::prepareToSaveAction";
    holdsBatch = true;

    // The row's listener hears of a typed year only after this click; the
    // year is checked here as it stands in the row.
    const bool yearTaken =
        letnikValue.toString().trim().isNotEmpty() && DateTime::checkLetnik (letnikValue, acceptedLetnik);
    batch.letnik = acceptedLetnik;
    if (!yearTaken || batch.letnik < 0 || batch.letnik > 2500)
    {
        setErrorMessage (TRANS ("Vrednost za letnik naj bo med 0 in 2500"));
        MostrelLog::write (tag, "ERROR:letnik");
        return false;
    }

    batch.oznaka = labelValue.toString();
    if (batch.oznaka.isEmpty())
    {
        setErrorMessage (TRANS ("Serija ni dolocena"));
        MostrelLog::write (tag, "ERROR: Serija not set");
        return false;
    }

    if (variety.id < 2)
    {
        setErrorMessage (TRANS ("Sorta ni izbrana"));
        MostrelLog::write (tag, "ERROR: Sorta not set");
        return false;
    }
    batch.sorta = variety;

    batch.model = modelChoice != nullptr ? modelChoice->getIDN() : model();
    if (batch.model.id < 2)
    {
        // A new database has no bottle model, and the user cannot choose one
        // without knowing where models are made.
        const bool noModels = modelChoice == nullptr || modelChoice->getNumModels() == 0;
        setErrorMessage (TRANS (noModels ? "Ni modelov steklenic" : "Model steklenice ni izbran"));
        MostrelLog::write (tag, "ERROR: Model steklenice ni izbran");
        return false;
    }

    batch.kvaliteta = kvalitetaChoice != nullptr ? kvalitetaChoice->getID() : -1;
    if (batch.kvaliteta < 1)
    {
        setErrorMessage (TRANS ("Kvaliteta vina ni izbrana"));
        MostrelLog::write (tag, "ERROR: Kvaliteta vina ni izbrana");
        return false;
    }

    // A count too large for a number has no digits to store; an emptied
    // count is no count of nought.
    const double stevilo = stringToFloor (steviloValue.toString());
    if (steviloValue.toString().trim().isEmpty() || stevilo < 0 || !std::isfinite (stevilo))
    {
        setErrorMessage (TRANS ("Stevilo steklenic ni podano"));
        return false;
    }
    batch.stevilo = stevilo;
    return true;
}

juce::String CreateSerijaAction::quoted (const juce::String& text)
{
    // Every connection runs with sql_mode PIPES_AS_CONCAT, where a double
    // quote delimits a text; escapeSQL escapes both quote characters.
    return "\"" + escapeSQL (text) + "\"";
}

juce::String CreateSerijaAction::quotedNow()
{
    return quoted (DateTime().toSqlString());
}

juce::String CreateSerijaAction::twinQuery (int active) const
{
    return "SELECT id FROM serija WHERE oznaka='" + escapeSQL (batch.oznaka)
           + "' AND sorta=" + juce::String (batch.sorta.id) + " AND letnik=" + juce::String (batch.letnik)
           + " AND model=" + juce::String (batch.model.id) + " AND kvaliteta=" + juce::String (batch.kvaliteta)
           + " AND active=" + juce::String (active);
}

bool CreateSerijaAction::saveAction()
{
    constexpr const char* tag = "CreateSerijaAction::saveAction";
    if (!prepareToSaveAction())
        return false;

    bool stored = false;
    {
        SQLtoXml data;

        // A deleted twin comes back rather than a second row of the same batch.
        const int deleted = data.sqlQueryOneInt (twinQuery (0));
        const bool deletedFound = data.isOk() && deleted > 0;
        const int live = deletedFound ? 0 : data.sqlQueryOneInt (twinQuery (1));
        const bool liveFound = !deletedFound && data.isOk() && live > 0;

        if (deletedFound)
        {
            MostrelLog::writeFormatted (tag, "nasel stari vnos za serijo id=%d", deleted);
            stored = data.sqlQueryNA ("UPDATE serija SET active=1 WHERE id=" + juce::String (deleted));
            if (stored)
                batch.id = deleted;
            else
                setErrorMessage (TRANS ("Napaka pri shranjevanju serije"));
        }
        else if (liveFound)
        {
            MostrelLog::writeFormatted (tag, "nasel stari vnos za serijo id=%d", live);
            setErrorMessage (TRANS ("Podobna serija ") + serija::getText (batch)
                             + TRANS (" ze obstaja!\nSpremeni serijo"));
        }
        else
        {
            const auto sql = "INSERT INTO serija (oznaka,letnik,stevilo,sorta,model,kvaliteta,datum) VALUES("
                             + quoted (batch.oznaka) + "," + juce::String (batch.letnik) + ","
                             + doubleToIntString (batch.stevilo) + "," + juce::String (batch.sorta.id) + ","
                             + juce::String (batch.model.id) + "," + juce::String (batch.kvaliteta) + "," + quotedNow()
                             + ")";
            stored = data.sqlQueryNA (sql);
            if (stored)
                batch.id = data.lastInsertedID();
            else
                setErrorMessage (TRANS ("Napaka pri shranjevanju serije"));
        }
    }

    if (stored)
        notifyMWindowListener();
    setCloseWindow (stored);
    return stored;
}

bool CreateSerijaAction::buttonAction (int command)
{
    if (command == WindowCommand::save)
        return saveAction();

    MostrelLog::write ("CreateSerijaAction::buttonAction", "here");
    notifyMWindowListener();
    setCloseWindow (true);
    return true;
}

void CreateSerijaAction::prepareToClose()
{
    // A new form closed without a save attempt holds no batch: the remembered
    // label, model and quality stay for the next form.
    if (!holdsBatch)
        return;

    auto& settings = SettingsStore::current();
    settings.setValue (modelKey, batch.model.id);
    settings.setValue (kvalitetaKey, batch.kvaliteta);
    settings.setValue (labelKey, batch.oznaka);
}
