/*
 * Hands the process's arguments to commandLineMain and returns its result as the exit code.
 */
#include "app/commands.h"

int main(int argc, char** argv) { return chorechamp::commandLineMain(argc, argv); }
