// rukdor: compiles a PCBoard file listing into the compiled listing of one area.
#include "compiler_main.h"
#include "rukdor_run.h"

int main(int argc, char** argv) {
  return ruk::compiler_main(argc, argv, ruk::rukdor_usage(), ruk::run_rukdor);
}
