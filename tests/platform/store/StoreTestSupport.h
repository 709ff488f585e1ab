#pragma once

// The store's tests use real files in temporary folders.
#include "support/TempFiles.h"
