/*
 * Hands the arguments to the platform layer, then runs the program.
 */
#include "platform/run.h"
#include "tool/program_run.h"
#include "tool/run_start.h"

int main(int argc, char** argv) {
  PlatformStart(argc, argv);
  RefuseSetId("do_zoze");
  RunProgram();
}
