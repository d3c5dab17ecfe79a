#pragma once
#include <QTest>

#include <gtest/gtest.h>

// A check that holds once pending events have run (an animated click, a deferred close): the
// events are processed until it holds, at most the timeout, and it is then checked as a test
// assertion. (QtTest's QTRY_ macros report to a QtTest run and end the function silently.)
#define VX_EXPECT_EVENTUALLY_TIMEOUT(cond, timeoutMs)                                                                  \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, timeoutMs)) << #cond

#define VX_EXPECT_EVENTUALLY(cond) VX_EXPECT_EVENTUALLY_TIMEOUT(cond, 5000)

#define VX_EXPECT_EVENTUALLY_EQ(actual, expected)                                                                      \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);                                           \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (0)
