// converter_bench.cpp -- the whole ravelbind program on a large generated character.
//
// The character has `statedefs` states (the argument) with ten controllers each, typical
// triggers and parameters, and lives in a memory-resident folder (/dev/shm when there is
// one, else the system's temporary folder, which the page cache holds after the first
// run). The trace goes to /dev/null. The counters give source lines per second; the two
// sizes show whether time grows linearly with the character.
#include "converter/ConverterMain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Ten controllers of the kinds ordinary characters use most, for state `n`.
const char* const kControllerTemplates[] = {
    "[State %N, anim]\ntype = ChangeAnim\ntrigger1 = Anim != %N && Time = 0\nvalue = %N\n",
    "[State %N, stop]\ntype = VelSet\ntrigger1 = abs(vel x) < Const(movement.stand.friction) * 2\n"
    "trigger2 = Time = 4\nx = 0\n",
    "[State %N, hit]\ntype = HitDef\ntrigger1 = AnimElem = 3\nattr = S, NA\ndamage = 23, 0\n"
    "animtype = Light\nguardflag = MA\nhitflag = MAF\npriority = 3, Hit\npausetime = 8, 8\n"
    "sparkno = 0\nsparkxy = -10, -76\nhitsound = 5, 0\nguardsound = 6, 0\nground.type = High\n"
    "ground.slidetime = 5\nground.hittime = 11\nground.velocity = -4\nair.velocity = -2.5,-4\n",
    "[State %N, snd]\ntype = PlaySnd\ntrigger1 = AnimElem = 2, >= 1\nvalue = S0, 1\nchannel = 0\n",
    "[State %N, var]\ntype = VarSet\ntriggerall = command = \"x\" || command = \"y\"\n"
    "trigger1 = ctrl && statetype != A\ntrigger2 = stateno = [200, 299] && movecontact\nvar(3) = var(3) + 1\n",
    "[State %N, pos]\ntype = PosAdd\ntrigger1 = p2bodydist x < 30 && pos y >= 0\nx = ifelse(facing = 1, 2, -2)\n",
    "[State %N, explod]\ntype = Explod\ntrigger1 = NumExplod(%N) = 0\nanim = F60\nid = %N\n"
    "pos = 0, -80\npostype = p1\nremovetime = -2\nscale = 1, 1\ntrans = addalpha\nalpha = 256, 128\n",
    "[State %N, nothit]\ntype = NotHitBy\ntrigger1 = Time < 5 && !(var(1) := 0)\nvalue = SCA, NA, SA\ntime = 1\n",
    "[State %N, ctrl]\ntype = CtrlSet\ntrigger1 = MoveHit && (Parent, Life > 100 || Root, Var(5) = 1)\nvalue = 1\n",
    "[State %N, end]\ntype = ChangeState\ntrigger1 = AnimTime = 0\nvalue = 0\nctrl = 1\n",
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The state file of `statedefs` states and its number of lines.
std::string StateFile(int statedefs, long& lines) {
    std::string text;
    for (int s = 0; s < statedefs; ++s) {
        const std::string n = std::to_string(1000 + s);
        text += "[Statedef " + n + "]\ntype = S\nmovetype = A\nphysics = S\nanim = " + n +
                "\nvelset = 0, 0\nctrl = 0\npoweradd = 10\njuggle = 2\nsprpriority = 2\n\n";
        for (const char* controller : kControllerTemplates) text += Replace(controller, "%N", n) + "\n";
    }
    lines = 0;
    for (char c : text) lines += c == '\n';
    return text;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A character folder under `base` holding the generated character; its source lines.
long WriteCharacter(const std::string& base, int statedefs) {
    mkdir((base + "/chars").c_str(), 0755);
    mkdir((base + "/chars/big").c_str(), 0755);
    mkdir((base + "/data").c_str(), 0755);
    long lines = 0;
    const std::string st = StateFile(statedefs, lines);
    const std::string def = "[Info]\nname = \"Big\"\n[Files]\ncns = big.cns\nstcommon = big.st\ncmd = big.cmd\n";
    const std::string cns = "[Data]\nlife = 1000\nattack = 100\n[Size]\nxscale = 1\n[Velocity]\nwalk.fwd = 2.4\n";
    const std::string cmd = "[Command]\nname = \"x\"\ncommand = x\n[Statedef -1]\n[State -1, x]\n"
                            "type = ChangeState\nvalue = 1000\ntrigger1 = command = \"x\" && ctrl\n";
    const bool ok = WriteText(base + "/chars/big/big.def", def) && WriteText(base + "/chars/big/big.cns", cns) &&
                    WriteText(base + "/chars/big/big.st", st) && WriteText(base + "/chars/big/big.cmd", cmd) &&
                    WriteText(base + "/data/core.cns", "; nothing shared\n");
    return ok ? lines + 20 : -1;
}

std::string MakeScratchFolder() {
    struct stat info {};
    const std::string root = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
    std::string pattern = root + "/qm_converter_bench_XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

void RemoveScratchFolder(const std::string& folder) {
    for (const char* file : {"/chars/big/big.def", "/chars/big/big.cns", "/chars/big/big.st", "/chars/big/big.cmd",
                             "/data/core.cns", "/big.bin"})
        std::remove((folder + file).c_str());
    for (const char* dir : {"/chars/big", "/chars", "/data", ""}) rmdir((folder + dir).c_str());
}

void BM_ConvertCharacter(benchmark::State& state) {
    const std::string folder = MakeScratchFolder();
    const long lines = folder.empty() ? -1 : WriteCharacter(folder, static_cast<int>(state.range(0)));
    char cwd[4096];
    if (lines < 0 || !getcwd(cwd, sizeof cwd) || chdir(folder.c_str()) != 0) {
        state.SkipWithError("cannot write the generated character");
        return;
    }
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, fileno(stdout));
    char program[] = "ravelbind", input[] = "big", output[] = "big.bin";
    char* argv[] = {program, input, output, nullptr};
    int result = 0;
    for (auto _ : state) result |= ConverterMain(3, argv);
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    close(null);
    if (chdir(cwd) != 0) state.SkipWithError("cannot return to the working folder");
    RemoveScratchFolder(folder);
    if (result != 0) state.SkipWithError("the conversion failed");
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// About 500 statedefs with 5,000 controllers, and twice that.
BENCHMARK(BM_ConvertCharacter)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
