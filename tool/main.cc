#include "platform/start.h"
#include "tool/program_run.h"

int main(int argc, char** argv) {
  PlatformStart(argc, argv);
  RunProgram();
}
