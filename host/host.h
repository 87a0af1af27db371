// The stand-in for the host runtime: what tests, benchmarks and the demo use
// to allocate images, fill descriptors and constant blocks, pick a variant and
// call table slots.  The library itself never uses it.
#pragma once

#include "host/calls.h"
#include "host/constants.h"
#include "host/image.h"
#include "host/variant.h"
