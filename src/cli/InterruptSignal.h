#pragma once
// Ctrl+C (SIGINT), a termination request (SIGTERM) and a hang-up (SIGHUP) are all taken
// as the user's interrupt. The first only raises a flag that the waiting loops poll, so a
// capture can end cleanly and keep its samples; a second one asks to give up at once
// (the data file is then not written); a third ends the program as usual.

void InstallInterruptHandler();
bool InterruptRequested();   // at least one signal came
bool InterruptRepeated();    // at least two came
