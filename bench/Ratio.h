#pragma once
// The one line every benchmark ends with: the program's time, the direct way's time, their ratio and its
// goal. The program's milliseconds stand beside the ratio, so that a fairer direct side cannot pass for a
// faster program. Each pair is recorded as its benchmark finishes and printed when the program ends.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

struct Result {
    double programSeconds = 0;
    double directSeconds = 0;
    double goal = 0;
};

class Results {
public:
    static Results& instance()
    {
        static Results results;
        return results;
    }
    void record(const std::string& what, double programSeconds, double directSeconds, double goal)
    {
        if (!results_.count(what))
            order_.push_back(what);
        results_[what] = {programSeconds, directSeconds, goal};
    }
    ~Results()
    {
        for (const std::string& what : order_) {
            const Result& r = results_[what];
            if (r.programSeconds <= 0 || r.directSeconds <= 0)
                continue;
            const double ratio = r.programSeconds / r.directSeconds;
            std::printf("RATIO %s: program %.1f ms, direct %.1f ms, ratio %.2f (goal: at most %g) %s\n", what.c_str(),
                        r.programSeconds * 1e3, r.directSeconds * 1e3, ratio, r.goal, ratio <= r.goal ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, Result> results_;
    std::vector<std::string> order_;
};

// Records a pair (times in seconds; the last record of a name counts).
inline void result(const std::string& what, double programSeconds, double directSeconds, double goal)
{
    Results::instance().record(what, programSeconds, directSeconds, goal);
}

} // namespace benchratio
