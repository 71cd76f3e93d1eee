// The balance simulator plays the real game: the same seed gives the same bytes, every strategy
// makes progress through the driver's commands, and the rows are whole game minutes.
#include "app/Simulator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

std::vector<std::vector<std::string>> Rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

std::string Simulate(app::Simulator::Strategy strategy, double hours, uint32_t seed) {
    app::Simulator::Settings s;
    s.hours = hours;
    s.strategy = strategy;
    s.seed = seed;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(app::Simulator::Run(s, out, error)) << error;
    return out.str();
}

TEST(Simulator, TheSameSeedGivesByteIdenticalRows) {
    const std::string first = Simulate(app::Simulator::Strategy::Greedy, 0.25, 11);
    EXPECT_EQ(Simulate(app::Simulator::Strategy::Greedy, 0.25, 11), first);
    const auto rows = Rows(first);
    ASSERT_EQ(rows.size(), 16u) << first;
    EXPECT_EQ(first.substr(0, first.find('\n')), app::Simulator::HEADER);
}

// Each strategy buys, merges and earns; the greedy one gets there first. Counters never go back.
TEST(Simulator, EveryStrategyPlaysAndTheGreedyOneLeadsEarly) {
    struct Result {
        app::Simulator::Strategy strategy;
        std::vector<std::vector<std::string>> rows;
    };
    std::vector<Result> results;
    for (auto strategy :
         {app::Simulator::Strategy::Greedy, app::Simulator::Strategy::Casual, app::Simulator::Strategy::Idle})
        results.push_back({strategy, Rows(Simulate(strategy, 1.5, 7))});
    for (const Result& r : results) {
        SCOPED_TRACE(static_cast<int>(r.strategy));
        ASSERT_EQ(r.rows.size(), 91u);
        for (size_t i = 1; i < r.rows.size(); ++i) {
            ASSERT_EQ(r.rows[i].size(), 9u);
            EXPECT_EQ(r.rows[i][0], std::to_string(i));
            if (i > 1) {
                EXPECT_GE(std::stoll(r.rows[i][7]), std::stoll(r.rows[i - 1][7])) << "purchases went back";
                EXPECT_GE(std::stoll(r.rows[i][8]), std::stoll(r.rows[i - 1][8])) << "merges went back";
            }
        }
        const auto& last = r.rows.back();
        EXPECT_GT(std::stoll(last[7]), 0) << "no purchase";
        EXPECT_GT(std::stoll(last[8]), 0) << "no merge";
        EXPECT_GT(std::stod(last[3]), 0) << "no income";
        EXPECT_GE(std::stoi(last[4]), 3) << "no plane above level 2";
    }
    // After five minutes the greedy bot has merged; the idle one has only had its first look.
    EXPECT_GT(std::stoll(results[0].rows[5][8]), std::stoll(results[2].rows[5][8]));
    EXPECT_GT(std::stod(results[0].rows[5][3]), std::stod(results[2].rows[5][3]));
}

}  // namespace
}  // namespace e2e
