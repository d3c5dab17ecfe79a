// Precompiled for the widget tests: the widget set and Google Test. QTest stays out: its
// headers read the test folder macros, which differ from one test program to the next.
#pragma once

#include "widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
