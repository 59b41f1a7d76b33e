// rukms: compiles a Wildcat! file listing into compiled listings.
#include "compiler_main.h"
#include "rukms_run.h"

int main(int argc, char** argv) {
  return ruk::compiler_main(argc, argv, ruk::rukms_usage(), ruk::run_rukms);
}
