#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/DrawStack.h"
#include "platform/RenderTarget.h"

namespace tarvokan::app::testing {

// A headless drawing stack for the layout check and a file its findings go to.
struct LayoutRig {
    std::unique_ptr<RenderTarget> target;
    DrawStack draw;
    std::FILE* out = nullptr;

    // False, with the reason, when the front end cannot be made here.
    ::testing::AssertionResult Open() {
        std::string error;
        target = RenderTarget::CreateHeadless(error);
        if (!target || !draw.Open(target->Renderer(), error)) return ::testing::AssertionFailure() << error;
        out = std::tmpfile();
        if (out == nullptr) return ::testing::AssertionFailure() << "no temporary file";
        return ::testing::AssertionSuccess();
    }
    void Close() {
        draw.Close();
        if (out != nullptr) std::fclose(out);
        out = nullptr;
    }
    // Everything printed so far.
    std::string Printed() {
        std::fflush(out);
        std::rewind(out);
        std::string printed;
        char line[2048];
        while (std::fgets(line, sizeof line, out) != nullptr) printed += line;
        std::fseek(out, 0, SEEK_END);
        return printed;
    }
};

}  // namespace tarvokan::app::testing
