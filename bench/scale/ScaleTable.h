#pragma once
// The table of the grown shop: one line an action and size, its time
// against the floor timed in the same run, its growth from M to L, the
// longest event-loop gap of the window thread and the peak memory; then the
// goals beside the figures (printed, never asserted).
#include "ScaleMeasure.h"

#include <string>
#include <vector>

class ScaleTable {
public:
    struct Figure {
        std::string action;
        std::string scale;
        long rows = 0;
        ScaleMeasure::Measured measured;
        double floorMs = 0;
        bool export_ = false;
    };

    void Add(Figure figure) { m_figures.push_back(std::move(figure)); }
    void Print() const;

private:
    [[nodiscard]] const Figure* Find(const std::string& action, const std::string& scale) const;
    void PrintGoals() const;

    std::vector<Figure> m_figures;
};
