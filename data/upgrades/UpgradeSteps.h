#pragma once

/**
    The schema upgrade steps. Each brings the database from the version in its
    name to the next one and records that version as its last change; it
    returns true when it did, false when it stopped at a refused statement, in
    which case the stored version is the one it started from.

    A step opens its own connection with the configured settings, shows nothing
    and asks nothing. Call them on the upgrade run's worker thread, one at a
    time and in order (UpgradeRun does that). A step that stopped may run again
    once its cause is removed.
*/

/** Banks and bank accounts out of the partner table; bank statements and their transactions. */
bool update_from_28_to_29();

/** Placeholder bank and account emptied, account numbers cleaned, transactions dated and referenced. */
bool update_from_29_to_30();

/** Stored lots with a bill of materials get an article of their own. */
bool update_from_30_to_31();

/** Wine typing gets a quality, plots a country; the generic white and red varieties
    (also remembered in the settings store). */
bool update_from_31_to_32();

/** Vessel labels up to 128 characters; operation 37. */
bool update_from_32_to_33();

/** A transaction may have no invoice. */
bool update_from_33_to_34();

/** Reminder interest; wine movements get ids of their own; four operations switched off. */
bool update_from_34_to_35();

/** The repacking table; operation 20 on again. */
bool update_from_35_to_36();

/** Workstations; journal authors become partners; journal dates taken from the documents. */
bool update_from_36_to_37();

/** The keys that choose documents by year and by VAT date, and the journal rows of a batch's history. */
bool update_from_37_to_38();

/** The period of a statement, the bank's reference of an entry, and the keys the import looks counter-parties up by. */
bool update_from_38_to_39();

/** The movements' second key on their id, which a new database does not have, dropped. */
bool update_from_39_to_40();

/** The page an entry came on and the document whose payment from it the user refused. */
bool update_from_40_to_41();
