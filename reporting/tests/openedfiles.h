#pragma once
#include "testing/openedfiles.h"
