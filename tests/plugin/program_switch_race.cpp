/*
 * Fills programs 3 to 6 with distinct values, lets two threads switch between them, then reads
 * every value back. Parameter calls act on the current program, so filling and checking each
 * select one first. The threads only switch, so any changed value comes from the switching itself.
 */
#include "tests/plugin/program_switch_race.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kParameters = 5;

// Program 3, parameter 4 gives 0.34. Parameters add at most 0.04, so programs never share a value.
float valueOf(int program, int parameter)
{
    return float(program) / 10.0f + float(parameter) / 100.0f;
}

}  // namespace

void expectProgramSwitchesFromTwoThreadsKeepEachProgramsValues(const HostedEffect& effect)
{
    const int programs[] = {3, 4, 5, 6};
    for (int program : programs) {
        effect.dispatch(effSetProgram, 0, program);
        for (int p = 0; p < kParameters; ++p) {
            effect.setParameter(p, valueOf(program, p));
        }
    }

    std::atomic<int> ready{0};
    auto switcher = [&](int first, int second) {
        return std::thread([&effect, &ready, first, second] {
            ready.fetch_add(1);
            // Each thread waits for the other, so that their loops overlap.
            while (ready.load() < 2) {
                std::this_thread::yield();
            }
            for (int i = 0; i < 200000; ++i) {
                effect.dispatch(effSetProgram, 0, i % 2 == 0 ? first : second);
            }
        });
    };
    std::thread one = switcher(3, 4);
    std::thread other = switcher(5, 6);
    one.join();
    other.join();

    for (int program : programs) {
        effect.dispatch(effSetProgram, 0, program);
        for (int p = 0; p < kParameters; ++p) {
            EXPECT_EQ(effect.getParameter(p), valueOf(program, p))
                << "program " << program << ", parameter " << p;
        }
    }
}
