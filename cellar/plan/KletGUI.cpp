#include "KletGUI.h"

KletGUI::~KletGUI() = default;

void KletGUI::savePositions() {}
