// Descriptors 0, 1 and 2 made valid at a program's start.
//
// A program started with one of them closed would otherwise hand that
// number to the next file it opens, and its standard output would then be
// written into a data file. Each closed one is opened on /dev/null.
#pragma once

namespace ruk {

// To be called first thing in main. False when /dev/null could not be
// opened for a closed descriptor (the caller then must not open files).
bool make_standard_descriptors_valid();

}  // namespace ruk
