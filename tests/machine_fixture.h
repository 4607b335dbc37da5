// A clean machine for every test: headless backend, devices at power-on, no trace.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/trace.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMachine();
        platform::headless::Install(platform::headless::Options{});
        platform::trace::CaptureToString(nullptr);
    }
};
