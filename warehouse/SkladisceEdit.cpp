/*
 * Runs the shared warehouse form in its edit mode.
 */
#include "SkladisceEdit.h"

SkladisceEdit::SkladisceEdit() : SkladisceAdd (true) {}
