#pragma once

#include "FolderButton.h"

/** A value button whose "..." button picks an existing file into the value. */
class PathButton : public FolderButton
{
public:
    using FolderButton::FolderButton;

    void buttonClicked() override;
};
