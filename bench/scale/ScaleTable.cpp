/*
 * Prints the collected figures as a table and then sets them against fixed goals. Print groups the
 * figures by action and, on an L line, looks up the M figure of the same action with Find to give
 * the growth. It ends by calling PrintGoals, which works out its ratios afresh from m_figures.
 * Nothing is kept between the two, so the figures have to be added before Print is called.
 */
#include "ScaleTable.h"

#include <algorithm>
#include <cstdio>

namespace {

// From M to L products and bills grow fivefold, so an action that grows in line with them comes to
// about 5; 5.5 leaves a tenth on top.
constexpr double kGrowthGoal = 5.5;
constexpr double kFloorGoal = 2.0;
constexpr double kGapGoalMs = 250;
constexpr double kExportGoalMb = 150;

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

// Linear search by exact names; the first match wins and nullptr means none. The pointer leads
// into m_figures, so a later Add may leave it dangling.
const ScaleTable::Figure* ScaleTable::Find(const std::string& action, const std::string& scale) const
{
    for (const Figure& f : m_figures)
        if (f.action == action && f.scale == scale)
            return &f;
    return nullptr;
}

void ScaleTable::Print() const
{
    // L/M of the floor beside that of the action: how much of the growth the
    // file itself brings (a file past the page cache reads slower a row).
    std::printf("\n%-36s %-4s %9s %10s %10s %7s %6s %9s %9s %8s\n", "grown shop", "size", "rows", "ms", "floor ms",
                "ratio", "L/M", "floor L/M", "gap ms", "peak MB");
    // Actions in order of first appearance, so that the M and L lines of one action stand together
    // even when the M figures were all added first.
    std::vector<std::string> order;
    for (const Figure& f : m_figures)
        if (std::find(order.begin(), order.end(), f.action) == order.end())
            order.push_back(f.action);
    for (const std::string& action : order)
        for (const Figure& f : m_figures) {
            if (f.action != action)
                continue;
            const ScaleMeasure::Measured& m = f.measured;
            char growth[16] = "";
            char floorGrowth[16] = "";
            if (f.scale == "L")
                if (const Figure* mid = Find(action, "M"); mid && mid->measured.ms > 0) {
                    // 40 ms at M and 180 ms at L print as 4.50; without an M figure above zero the
                    // cell stays empty.
                    std::snprintf(growth, sizeof growth, "%.2f", m.ms / mid->measured.ms);
                    if (mid->floorMs > 0 && f.floorMs > 0)
                        std::snprintf(floorGrowth, sizeof floorGrowth, "%.2f", f.floorMs / mid->floorMs);
                }
            // An action without a floor of its own is there to be set beside the others.
            char floor[16] = "-";
            char ratio[16] = "-";
            if (f.floorMs > 0) {
                std::snprintf(floor, sizeof floor, "%.1f", f.floorMs);
                std::snprintf(ratio, sizeof ratio, "%.2f", m.ms / f.floorMs);
            }
            std::printf("%-36s %-4s %9ld %10.1f %10s %7s %6s %9s %9.1f %8.1f\n", f.action.c_str(), f.scale.c_str(),
                        f.rows, m.ms, floor, ratio, growth, floorGrowth, m.gapMs, m.peakMb);
        }
    PrintGoals();
}

void ScaleTable::PrintGoals() const
{
    std::printf("\ngoals (figures, not checked by any test):\n");
    bool anyL = false;
    for (const Figure& f : m_figures) {
        if (f.scale != "L")
            continue;
        anyL = true;
        if (const Figure* mid = Find(f.action, "M"); mid && mid->measured.ms > 0) {
            const double growth = f.measured.ms / mid->measured.ms;
            // Only misses get a line of their own here: 100 ms at M and 600 ms at L give 6.00,
            // above 5.5.
            if (growth > kGrowthGoal)
                std::printf("  L/M <= %.1f: %s %.2f for %s\n", kGrowthGoal, Verdict(false), growth, f.action.c_str());
        }
    }
    if (anyL)
        std::printf("  L/M <= %.1f for every other action: met\n", kGrowthGoal);
    else
        std::printf("  L/M <= %.1f: not measured (QV_BENCH_SCALE=L runs M and L)\n", kGrowthGoal);
    // These must match the action names given to Add letter for letter; a name with no figure at
    // this scale, or with no floor, prints no line.
    const char* bound[] = {"stock report, a month", "stock report after 3 new bills",
                           "profit report after 3 new bills"};
    const std::string scale = anyL ? "L" : "M";
    for (const char* action : bound)
        if (const Figure* f = Find(action, scale); f && f->floorMs > 0) {
            const double ratio = f->measured.ms / f->floorMs;
            std::printf("  %s at %s <= %.0fx its floor: %s %.2f\n", action, scale.c_str(), kFloorGoal,
                        Verdict(ratio <= kFloorGoal), ratio);
        }
    double gap = 0;
    std::string worst;
    // The strict > keeps the first of equal gaps; with no gap above zero, worst stays empty.
    for (const Figure& f : m_figures)
        if (f.measured.gapMs > gap) {
            gap = f.measured.gapMs;
            worst = f.action + " at " + f.scale;
        }
    std::printf("  longest gap <= %.0f ms: %s, %.1f ms (%s)\n", kGapGoalMs, Verdict(gap <= kGapGoalMs), gap,
                worst.c_str());
    for (const Figure& f : m_figures)
        if (f.export_)
            std::printf("  %s at %s within %.0f MB above the page: %s %.1f MB\n", f.action.c_str(), f.scale.c_str(),
                        kExportGoalMb, Verdict(f.measured.peakMb <= kExportGoalMb), f.measured.peakMb);
}
