#pragma once
// The memory tables now live in the framework, beside the document base that reads them.
#include "framework/bellektablosu.h"
