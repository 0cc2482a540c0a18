// tools/campaign's program: plays the whole campaign through the executable and
// prints the report. Usage: campaign [OUT_DIR] [--assets DIR]... [--last-stage N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/campaign/campaign.h"

int main(int argc, char** argv) {
    campaign::Settings s;
    s.game = SKY_APP;
    s.out = "build/campaign";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) s.assetRoots.push_back(argv[++i]);
        else if (a == "--last-stage" && i + 1 < argc) s.lastStage = std::atoi(argv[++i]);
        else if (!a.empty() && a[0] != '-') s.out = a;
        else {
            std::fprintf(stderr, "usage: campaign [OUT_DIR] [--assets DIR]... [--last-stage N]\n");
            return 2;
        }
    }
    if (s.lastStage < 1 || s.lastStage > campaign::kStages) {
        std::fprintf(stderr, "campaign: --last-stage must be 1 ... %d\n", campaign::kStages);
        return 2;
    }
    const campaign::Result r = campaign::run(s, stdout);
    if (!r.error.empty()) return 1;
    return r.firstMissing ? 3 : 0;
}
