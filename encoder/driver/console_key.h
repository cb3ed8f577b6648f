// One key press from the console, for the ISD warning.
#pragma once

namespace qorv::encoder::driver {

// Reads one key without echo from a terminal; otherwise reads one byte of standard input.
// Returns at end of input or on a closed standard input too.
void WaitForKey();

}  // namespace qorv::encoder::driver
