#pragma once
// The free-condition builder lives with the account reports, which share it.
#include "accounts/freecondition.h"
