#pragma once

#include "data/settings/SettingKey.h"

#include <vector>

/**
    The schema upgrade steps of the oldest databases, from version 2 to version
    28 (no step leaves version 6). Each brings the database from the version in
    its name to the next one and records that version with its last change; it
    returns true when it did, false when it stopped at a refused statement, in
    which case the stored version is the one it started from and the step may
    run again once the cause is removed.

    A step opens its own connection with the configured settings, shows nothing
    and asks nothing. Call them on the upgrade run's worker thread, one at a
    time and in order (UpgradeRun does that). The steps that read or write the
    settings store say so.
*/

/** Growers become partners and the plots point at them; payment methods get
    their fiscal flag. */
bool update_from_2_to_3();

/** Invoices get a payment reference and a premises; VAT clauses renumbered with
    clauses 1 and 2 new; the VAT rates get their kind and the eight standard
    rates. Reads the setting `sklic_mode`. */
bool update_from_3_to_4();

/** Vessels get a wine typing (the variety, 1 for every vessel). */
bool update_from_4_to_5();

/** Harvest, analyses, treatment agents and the nine treatment tables; the
    operations get their detail tables; invoices get the bank's reference. */
bool update_from_5_to_6();

/** Wine and article write-offs; stored lots get a flag and partners their bank
    code, web page and e-mail; the company becomes a partner, whose id is then
    remembered in the setting `b_podjetje` (made from the `b_...` settings). */
bool update_from_7_to_8();

/** The settings of the company that update_from_7_to_8 makes the company's
    partner row from (b_firma, b_telefon, ...). */
std::vector<SettingKey> companySettingKeys();

/** Cost types 101 to 106. */
bool update_from_8_to_9();

/** Types 6 and 107; document lines take the type of their article; rate 4 is 8 %. */
bool update_from_9_to_10();

/** Set-off payments; the received date of invoices; the partners' account lists
    separated by "*". Writes the setting `ajpes_url`. */
bool update_from_10_to_11();

/** Debit notes; VAT clauses from 4 up move one id up and clause 4 is new. */
bool update_from_11_to_12();

/** Order numbers of invoices, long names of partners. */
bool update_from_12_to_13();

/** Each unit factor moves to the next unit up; the cancelled status; stock
    volumes to two decimals. */
bool update_from_13_to_14();

/** Cash-register closings; the text of VAT clause 4; claims and liabilities. */
bool update_from_14_to_15();

/** Dates stored as "YYYY:MM:DD ..." texts normalised; invoice labels; vessel
    articles get their typing; varieties their colour class; two countries. */
bool update_from_15_to_16();

/** The post offices, with the rows of the file "update17.dat" in the resources
    folder (settings `resourcespath` and `folder_nw`). Only inserts into table
    posta of plain values are run from it (PostOfficeStatement); the step stops
    at a missing file, at any other statement and at the first refused one. */
bool update_from_16_to_17();

/** Analysis decisions, partners' farm ids, plots' GERK ids. */
bool update_from_17_to_18();

/** The rate for a company not registered for VAT. */
bool update_from_18_to_19();

/** Premises flag, partners' GLN. */
bool update_from_19_to_20();

/** The cash-register closings table, where it is missing. */
bool update_from_20_to_21();

/** EU flags and names of a few countries. */
bool update_from_21_to_22();

/** The VAT calculation method of invoices (0 for the existing ones). */
bool update_from_22_to_23();

/** Payment method 1 goes through fiscal verification. */
bool update_from_23_to_24();

/** Order numbers of received documents move out of the delivery-note column. */
bool update_from_24_to_25();

/** Reminders, wine typings (vessels point at them), vessel transfers. */
bool update_from_25_to_26();

/** Partners' tax kind cleaned; bills of materials; article movements and
    document lines point at stored lots. */
bool update_from_26_to_27();

/** The rate for VAT-exempt supplies. */
bool update_from_27_to_28();
