#pragma once

/** How many boxes, questions, text boxes and choosers of Dialogs wait for
    their answer now (scripted ones included): the code that asked each is
    still running beneath it. Message thread only. */
int boxesUp();
