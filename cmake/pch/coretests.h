// Precompiled for the tests without widgets: the core set and Google Test.
#pragma once

#include "core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
