/*
 * Stacks sections of property rows inside a viewport and keeps that stack laid out as sections are
 * added, toggled or deleted. Rows pass to a section, sections to the holder, and the holder to the
 * viewport, which deletes it. A click on a title flips the section's open flag, and the section
 * then calls the panel's resized, which compares the flags with the ones remembered from its last
 * pass, lays the stack out again and tells the owner. Heights flow upwards: rows give a section
 * its height, sections give the holder its own.
 */
#include "MostrelPropertyPanel.h"

#include "ui/look/LookAndFeel_Mostrel.h"
#include "RTextPropertyComponent.h"

namespace
{
    LookAndFeel_Mostrel* programLook()
    {
        return dynamic_cast<LookAndFeel_Mostrel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    }
} // namespace

int getPropertyHeight (juce::PropertyComponent* component)
{
    auto* look = programLook();
    if (look == nullptr)
        return component != nullptr ? component->getPreferredHeight() : 22;

    // A font height of 14 gives 14 / 0.7 = 20 pixels for a row, and 80 for a tall text row.
    const int row = (int) std::lround ((double) look->getDefaultFontSize() / 0.7);
    if (component == nullptr)
        return row;

    // The test reads the height the row has at the moment of the call, so it must be asked once,
    // before the result is set. With a font height of 21 a one-line text row gets 30; asked again,
    // it would count as tall and get 120.
    const bool tallText = (dynamic_cast<juce::TextPropertyComponent*> (component) != nullptr
                           || dynamic_cast<RTextPropertyComponent*> (component) != nullptr)
                          && component->getPreferredHeight() >= 26;
    return tallText ? 4 * row : row;
}

//==============================================================================
MostrelPropertyPanel::SectionComponent::SectionComponent (const juce::String& title,
                                                          const juce::Array<juce::PropertyComponent*>& newProperties,
                                                          bool shouldBeOpen)
    : juce::Component (title), open (shouldBeOpen)
{
    // Without a title the height stays 0, so the rows start at the top and paint draws no header.
    if (title.isNotEmpty())
        titleHeight = programLook() != nullptr ? getPropertyHeight (nullptr) : 22;

    properties.addArray (newProperties);
    // Going backwards leaves the first row in front of the others. The array must hold no null,
    // since every entry is refreshed here.
    for (int i = properties.size(); --i >= 0;)
    {
        addAndMakeVisible (properties.getUnchecked (i));
        properties.getUnchecked (i)->refresh();
    }
    // addAndMakeVisible has just shown every row, so the rows of a section that starts closed must
    // be hidden again.
    for (auto* p : properties)
        p->setVisible (open);
}

MostrelPropertyPanel::SectionComponent::~SectionComponent()
{
    properties.clear();
}

int MostrelPropertyPanel::SectionComponent::getPreferredHeight() const
{
    // A closed section still takes its title's height: with a title of 20 and three rows of 20 it
    // is 80 high when open and 20 when closed.
    int y = titleHeight;
    if (open)
        for (auto* p : properties)
            y += p->getPreferredHeight();
    return y;
}

void MostrelPropertyPanel::SectionComponent::setOpen (bool shouldBeOpen)
{
    if (open == shouldBeOpen)
        return;

    open = shouldBeOpen;
    for (auto* p : properties)
        p->setVisible (open);

    // The call goes to resized and not straight to layoutHolder, because only resized notices the
    // changed state and tells the owner. A section that is not yet in a panel just keeps its new
    // state.
    if (auto* panel = findParentComponentOfClass<MostrelPropertyPanel>())
        panel->resized();
}

void MostrelPropertyPanel::SectionComponent::mouseUp (const juce::MouseEvent& e)
{
    // JUCE calls mouseDoubleClick after mouseUp for the second release of a double click, so that
    // release is left to it. Otherwise one release would toggle the section twice and seem to do
    // nothing.
    if (e.getNumberOfClicks() != 2)
        mouseDoubleClick (e);
}

void MostrelPropertyPanel::SectionComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.y < titleHeight)
        setOpen (!open);
}

juce::MouseCursor MostrelPropertyPanel::SectionComponent::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void MostrelPropertyPanel::SectionComponent::paint (juce::Graphics& g)
{
    if (titleHeight > 0)
        getLookAndFeel().drawPropertyPanelSectionHeader (g, getName(), open, getWidth(), titleHeight);
}

void MostrelPropertyPanel::SectionComponent::resized()
{
    int y = titleHeight;
    for (auto* p : properties)
    {
        // One pixel stays free on each side, so a section 300 wide has rows 298 wide; jmax keeps
        // the width from going negative in a section narrower than 2. Hidden rows are placed too,
        // and need only be shown when the section opens.
        p->setBounds (1, y, juce::jmax (0, getWidth() - 2), juce::jmax (0, p->getPreferredHeight()));
        y = p->getBottom();
    }
}

//==============================================================================
void MostrelPropertyPanel::PropertyHolderComponent::updateLayout (int width)
{
    int y = 0;
    for (auto* section : sections)
    {
        section->setBounds (0, y, width, section->getPreferredHeight());
        y = section->getBottom();
    }
    // The holder becomes as high as its sections together, which is what the viewport scrolls
    // over; without sections the height is 0.
    setSize (width, y);
    repaint();
}

void MostrelPropertyPanel::PropertyHolderComponent::addSection (std::unique_ptr<SectionComponent> section)
{
    // The section becomes a child while the unique_ptr still owns it; release then hands it to the
    // OwnedArray, which deletes it in clear.
    addAndMakeVisible (section.get());
    sections.add (section.release());
}

void MostrelPropertyPanel::PropertyHolderComponent::clear()
{
    sections.clear();
}

//==============================================================================
MostrelPropertyPanel::MostrelPropertyPanel (juce::Component* ownerToNotify)
    : holder (new PropertyHolderComponent()), messageWhenEmpty (TRANS ("(nothing selected)")), owner (ownerToNotify)
{
    addAndMakeVisible (viewport);
    // The true hands the holder to the viewport for deletion, so the panel's raw pointer must
    // never be deleted here.
    viewport.setViewedComponent (holder, true);
    viewport.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

MostrelPropertyPanel::~MostrelPropertyPanel()
{
    // The sections go while the holder and the viewport still exist, as clear also lays out the
    // empty holder.
    clear();
}

bool MostrelPropertyPanel::isEmpty() const
{
    return holder->sections.isEmpty();
}

int MostrelPropertyPanel::getTotalContentHeight() const
{
    return holder->getHeight();
}

void MostrelPropertyPanel::addSectionComponent (std::unique_ptr<SectionComponent> section)
{
    // Asked before the section is added, as only the step from empty to filled has to wipe the
    // message that paint draws.
    if (isEmpty())
        repaint();
    holder->addSection (std::move (section));
    layoutHolder();
}

void MostrelPropertyPanel::addProperties (const juce::Array<juce::PropertyComponent*>& properties)
{
    addSectionComponent (std::make_unique<SectionComponent> (juce::String(), properties, true));
}

void MostrelPropertyPanel::addSection (const juce::String& title,
                                       const juce::Array<juce::PropertyComponent*>& properties, bool shouldBeOpen)
{
    // An empty title would make the section invisible to the index and name lookups, which skip
    // unnamed sections.
    jassert (title.isNotEmpty());
    addSectionComponent (std::make_unique<SectionComponent> (title, properties, shouldBeOpen));
}

MostrelPropertyPanel::SectionComponent* MostrelPropertyPanel::getNamedSection (int index) const
{
    // The count moves on only at named sections: with an unnamed section followed by A and B,
    // index 1 is B. A negative or too large index matches nothing and gives null.
    int n = 0;
    for (auto* section : holder->sections)
        if (section->getName().isNotEmpty())
            if (n++ == index)
                return section;
    return nullptr;
}

void MostrelPropertyPanel::setSectionOpen (int sectionIndex, bool shouldBeOpen)
{
    if (auto* section = getNamedSection (sectionIndex))
        section->setOpen (shouldBeOpen);
}

bool MostrelPropertyPanel::isSectionOpen (int sectionIndex) const
{
    auto* section = getNamedSection (sectionIndex);
    return section != nullptr && section->isOpen();
}

juce::StringArray MostrelPropertyPanel::getSectionNames() const
{
    juce::StringArray names;
    for (auto* section : holder->sections)
        if (section->getName().isNotEmpty())
            names.add (section->getName());
    return names;
}

void MostrelPropertyPanel::clear()
{
    if (!isEmpty())
    {
        holder->clear();
        layoutHolder();
        repaint();
    }
}

void MostrelPropertyPanel::layoutHolder()
{
    const int width = viewport.getMaximumVisibleWidth();
    holder->updateLayout (width);

    // The first layout can make the scroll bar appear or vanish, which changes the visible width.
    // If 300 shrinks to 292, say, the rows are laid out again at 292 so that the bar does not
    // cover them.
    const int newWidth = viewport.getMaximumVisibleWidth();
    if (width != newWidth)
        holder->updateLayout (newWidth);
}

void MostrelPropertyPanel::resized()
{
    juce::Array<bool> current;
    for (auto* section : holder->sections)
        if (section->getName().isNotEmpty())
            current.add (section->isOpen());

    viewport.setBounds (getLocalBounds());

    // States are compared by index, so after a change in the number of named sections there is
    // nothing to compare with; the new states are taken over and the owner is not told.
    if (current.size() != openStates.size())
    {
        openStates = current;
        layoutHolder();
        return;
    }

    for (int i = current.size(); --i >= 0;)
    {
        if (current[i] != openStates[i])
        {
            // The state is stored and the holder laid out before the owner hears of it. The owner
            // can then read the new content height, and if its resized sizes this panel again, the
            // nested call finds no difference and does not call the owner back.
            openStates.set (i, current[i]);
            layoutHolder();
            if (owner != nullptr)
                owner->resized();
            return;
        }
    }

    layoutHolder();
}

void MostrelPropertyPanel::paint (juce::Graphics& g)
{
    if (isEmpty())
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.setFont (14.0f);
        g.drawText (messageWhenEmpty, getLocalBounds().withHeight (30), juce::Justification::centred, true);
    }
}
