#pragma once
// Moved to core, where every subsystem can reach it.
#include "core/fixedcolumns.h"
