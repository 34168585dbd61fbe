// ConvertedStates.h -- controller lines compiled by the real ravelbind program, loaded
// and run on a character through the registered controller table.
//
// ConvertedCharacterScript converts a whole states file of a character "foo" and loads
// the image; ConvertedStates builds that file from a table of rows.
//
// Row i of a table becomes state i: "[Statedef i]", then "[State i, 1]" with
// "trigger1 = 1" and the row's lines (which may open further "[State i, n]" sections
// with their own triggers). Running state i runs exactly the row's controllers.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/script/CompiledScript.h"
#include "engine/script/Value.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A character "foo" with the given states and constants, run through the converter and
// its image loaded. Not copyable: the script reads the image in place.
class ConvertedCharacterScript {
public:
    ConvertedCharacterScript() = default;
    ConvertedCharacterScript(const ConvertedCharacterScript&) = delete;
    ConvertedCharacterScript& operator=(const ConvertedCharacterScript&) = delete;

    // Converts `states` with the constants file `constants` and loads the image; the
    // result is Ok().
    ::testing::AssertionResult Convert(const std::string& states, const std::string& constants) {
        TempDir dir;
        dir.Write("chars/foo/foo.def",
                  "[Info]\nname = \"foo\"\n[Files]\ncns = foo.cns\nstcommon = common.cns\nst = foo.st\ncmd = foo.cmd\n");
        dir.Write("chars/foo/foo.cns", constants);
        dir.Write("chars/foo/foo.st", states);
        dir.Write("chars/foo/common.cns", "; common states\n");
        dir.Write("chars/foo/foo.cmd", "; commands\n");
        dir.Write("data/core.cns", "; shared states\n");
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"foo", "foo.bin"});
        exitCode_ = run.exitCode;
        output_ = run.output;
        image_ = ReadFileBytes(dir.Path() + "foo.bin");
        loaded_ = script_.Load(reinterpret_cast<const uint8_t*>(image_.data()), image_.size()) != nullptr;
        return Ok();
    }

    // The converter accepted every line and the image loaded.
    ::testing::AssertionResult Ok() const {
        if (exitCode_ != 0) return ::testing::AssertionFailure() << "exit " << exitCode_ << ": " << output_;
        if (output_.find("SkipLine") != std::string::npos)
            return ::testing::AssertionFailure() << "a line was skipped: " << output_;
        if (!loaded_) return ::testing::AssertionFailure() << "the image did not load";
        return ::testing::AssertionSuccess();
    }

    CompiledScript& Script() { return script_; }

    // Runs state `state` of the script on `c` with this object's value stack; the
    // caller has set the rest of `c.context`.
    bool RunState(Character& c, int state) {
        c.context.stack = stack_;
        c.context.stackCapacity = kStackSize;
        return script_.RunStateControllers(c.context, state);
    }

private:
    static constexpr int kStackSize = 64;
    int exitCode_ = -1;
    std::string output_;
    std::string image_;  // read in place by script_
    bool loaded_ = false;
    CompiledScript script_;
    Value stack_[kStackSize];
};

class ConvertedStates {
public:
    // Converts one state per row with the constants file `constants`; check Ok() before
    // running.
    explicit ConvertedStates(const std::vector<std::string>& rows,
                             const std::string& constants = "[Data]\nlife = 1000\npower = 3000\n") {
        std::string st;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string n = std::to_string(i);
            st += "[Statedef " + n + "]\n[State " + n + ", 1]\ntrigger1 = 1\n" + rows[i] + "\n";
        }
        converted_.Convert(st, constants);
    }

    // The converter accepted every line and the image loaded.
    ::testing::AssertionResult Ok() const { return converted_.Ok(); }

    // Runs state `state`'s controllers on `c` with the registered handlers: false when a
    // controller failed (and the rest of the state did not run).
    bool Run(Character& c, int state) {
        c.script = &converted_.Script();
        c.context.controllers = &GetStateControllerTable();
        return converted_.RunState(c, state);
    }

private:
    ConvertedCharacterScript converted_;
};
