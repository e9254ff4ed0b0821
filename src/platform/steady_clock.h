// A clock that never goes back, for the tools that time the engine.
#pragma once

namespace qv {

// Seconds since an arbitrary fixed moment.
double steadyClockSeconds();

}  // namespace qv
