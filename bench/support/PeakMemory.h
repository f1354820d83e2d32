#pragma once
// How much memory an action took at its peak above what the program held
// when it began: the kernel's high-water mark reset through
// /proc/self/clear_refs where that is allowed (VmHWM against VmRSS at the
// start), else the growth of getrusage's ru_maxrss, which only shows a peak
// above every earlier one.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BenchMain {

class PeakMemory {
public:
    void Start()
    {
        reset_ = false;
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            reset_ = std::fputs("5", f) >= 0;
            reset_ = std::fclose(f) == 0 && reset_;
        }
        startKb_ = reset_ ? StatusKb("VmRSS:") : MaxRssKb();
    }

    // The peak since Start above the memory held then, in MB.
    [[nodiscard]] double StopMb() const
    {
        const long peak = reset_ ? StatusKb("VmHWM:") : MaxRssKb();
        return peak > startKb_ ? (peak - startKb_) / 1024.0 : 0.0;
    }

    // Whether the peak was measured from the start of the action (else it
    // is the growth of the run's peak).
    [[nodiscard]] bool Resets() const { return reset_; }

private:
    static long MaxRssKb()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    static long StatusKb(const char* field)
    {
        long kb = 0;
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, field, std::strlen(field)) == 0) {
                    kb = std::atol(line + std::strlen(field));
                    break;
                }
            std::fclose(f);
        }
        return kb;
    }

    bool reset_ = false;
    long startKb_ = 0;
};

}  // namespace BenchMain
