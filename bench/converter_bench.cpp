// converter_bench.cpp -- the ravelbind program against `luac5.4 -p` on sources of the
// same length, in one run.
//
// The character has `statedefs` states (the argument) with ten controllers each, typical
// triggers and parameters; its Lua counterpart says the same things line for line (a
// table per section, one statement per parameter, each expression as a Lua expression),
// so both compilers read the same number of lines. Both programs run as processes on
// files in a memory-resident folder (/dev/shm when there is one, else the system's
// temporary folder, which the page cache holds after the first run), their output going
// to /dev/null. Each figure gives lines per second (wall clock) and the peak resident
// memory of the process; start-up is a run on the smallest character (one state), given
// also beyond the cost of starting any process (/bin/true). The Lua figures are skipped
// when luac5.4 is not installed. After the usual table the program prints ravelbind's
// ratios to luac and the goals (medians under --benchmark_report_aggregates_only=true).
// An in-process figure (ConverterMain called directly) is kept for profiling.
#include "bench/support/FigureReporter.h"
#include "bench/support/QuietConverter.h"
#include "converter/ConverterMain.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Sizes measured: about 44,500 and 180,000 source lines.
constexpr int kSmallCharacter = 500;
constexpr int kLargeCharacter = 2022;

// A controller of the kinds ordinary characters use most, for state %N, and the same in
// Lua, line for line.
struct ControllerTemplate {
    const char* character;
    const char* lua;
};

const ControllerTemplate kControllerTemplates[] = {
    {"[State %N, anim]\ntype = ChangeAnim\ntrigger1 = Anim != %N && Time = 0\nvalue = %N\n",
     "t = {} -- State %N, anim\nt.type = \"ChangeAnim\"\nt.trigger1 = anim ~= %N and time == 0\nt.value = %N\n"},
    {"[State %N, stop]\ntype = VelSet\ntrigger1 = abs(vel x) < Const(movement.stand.friction) * 2\n"
     "trigger2 = Time = 4\nx = 0\n",
     "t = {} -- State %N, stop\nt.type = \"VelSet\"\n"
     "t.trigger1 = math.abs(vel.x) < const[\"movement.stand.friction\"] * 2\nt.trigger2 = time == 4\nt.x = 0\n"},
    {"[State %N, hit]\ntype = HitDef\ntrigger1 = AnimElem = 3\nattr = S, NA\ndamage = 23, 0\n"
     "animtype = Light\nguardflag = MA\nhitflag = MAF\npriority = 3, Hit\npausetime = 8, 8\n"
     "sparkno = 0\nsparkxy = -10, -76\nhitsound = 5, 0\nguardsound = 6, 0\nground.type = High\n"
     "ground.slidetime = 5\nground.hittime = 11\nground.velocity = -4\nair.velocity = -2.5,-4\n",
     "t = {} -- State %N, hit\nt.type = \"HitDef\"\nt.trigger1 = animelem == 3\nt.attr = {\"S\", \"NA\"}\n"
     "t.damage = {23, 0}\nt.animtype = \"Light\"\nt.guardflag = \"MA\"\nt.hitflag = \"MAF\"\n"
     "t.priority = {3, \"Hit\"}\nt.pausetime = {8, 8}\nt.sparkno = 0\nt.sparkxy = {-10, -76}\n"
     "t.hitsound = {5, 0}\nt.guardsound = {6, 0}\nt[\"ground.type\"] = \"High\"\nt[\"ground.slidetime\"] = 5\n"
     "t[\"ground.hittime\"] = 11\nt[\"ground.velocity\"] = -4\nt[\"air.velocity\"] = {-2.5, -4}\n"},
    {"[State %N, snd]\ntype = PlaySnd\ntrigger1 = AnimElem = 2, >= 1\nvalue = S0, 1\nchannel = 0\n",
     "t = {} -- State %N, snd\nt.type = \"PlaySnd\"\nt.trigger1 = animelem(2) >= 1\nt.value = {\"S\", 0, 1}\n"
     "t.channel = 0\n"},
    {"[State %N, var]\ntype = VarSet\ntriggerall = command = \"x\" || command = \"y\"\n"
     "trigger1 = ctrl && statetype != A\ntrigger2 = stateno = [200, 299] && movecontact\nvar(3) = var(3) + 1\n",
     "t = {} -- State %N, var\nt.type = \"VarSet\"\nt.triggerall = command == \"x\" or command == \"y\"\n"
     "t.trigger1 = ctrl and statetype ~= \"A\"\nt.trigger2 = stateno >= 200 and stateno <= 299 and movecontact\n"
     "var[3] = var[3] + 1\n"},
    {"[State %N, pos]\ntype = PosAdd\ntrigger1 = p2bodydist x < 30 && pos y >= 0\nx = ifelse(facing = 1, 2, -2)\n",
     "t = {} -- State %N, pos\nt.type = \"PosAdd\"\nt.trigger1 = p2bodydist.x < 30 and pos.y >= 0\n"
     "t.x = facing == 1 and 2 or -2\n"},
    {"[State %N, explod]\ntype = Explod\ntrigger1 = NumExplod(%N) = 0\nanim = F60\nid = %N\n"
     "pos = 0, -80\npostype = p1\nremovetime = -2\nscale = 1, 1\ntrans = addalpha\nalpha = 256, 128\n",
     "t = {} -- State %N, explod\nt.type = \"Explod\"\nt.trigger1 = numexplod(%N) == 0\nt.anim = {\"F\", 60}\n"
     "t.id = %N\nt.pos = {0, -80}\nt.postype = \"p1\"\nt.removetime = -2\nt.scale = {1, 1}\n"
     "t.trans = \"addalpha\"\nt.alpha = {256, 128}\n"},
    {"[State %N, nothit]\ntype = NotHitBy\ntrigger1 = Time < 5 && !(var(1) := 0)\nvalue = SCA, NA, SA\ntime = 1\n",
     "t = {} -- State %N, nothit\nt.type = \"NotHitBy\"\nt.trigger1 = time < 5 and not setvar(1, 0)\n"
     "t.value = {\"SCA\", \"NA\", \"SA\"}\nt.time = 1\n"},
    {"[State %N, ctrl]\ntype = CtrlSet\ntrigger1 = MoveHit && (Parent, Life > 100 || Root, Var(5) = 1)\nvalue = 1\n",
     "t = {} -- State %N, ctrl\nt.type = \"CtrlSet\"\n"
     "t.trigger1 = movehit and (parent.life > 100 or root.var[5] == 1)\nt.value = 1\n"},
    {"[State %N, end]\ntype = ChangeState\ntrigger1 = AnimTime = 0\nvalue = 0\nctrl = 1\n",
     "t = {} -- State %N, end\nt.type = \"ChangeState\"\nt.trigger1 = animtime == 0\nt.value = 0\nt.ctrl = 1\n"},
};

const ControllerTemplate kStatedefTemplate = {
    "[Statedef %N]\ntype = S\nmovetype = A\nphysics = S\nanim = %N\nvelset = 0, 0\nctrl = 0\npoweradd = 10\n"
    "juggle = 2\nsprpriority = 2\n",
    "s = {} -- Statedef %N\ns.type = \"S\"\ns.movetype = \"A\"\ns.physics = \"S\"\ns.anim = %N\n"
    "s.velset = {0, 0}\ns.ctrl = 0\ns.poweradd = 10\ns.juggle = 2\ns.sprpriority = 2\n",
};

long CountLines(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The state file (or its Lua counterpart) of `statedefs` states; each section is
// followed by an empty line.
std::string StateSource(int statedefs, bool lua) {
    std::string text;
    for (int s = 0; s < statedefs; ++s) {
        const std::string n = std::to_string(1000 + s);
        text += Replace(lua ? kStatedefTemplate.lua : kStatedefTemplate.character, "%N", n) + "\n";
        for (const ControllerTemplate& c : kControllerTemplates) text += Replace(lua ? c.lua : c.character, "%N", n) + "\n";
    }
    return text;
}

// True when every Lua template has as many lines as its character template.
bool TemplatesMatch() {
    bool same = CountLines(kStatedefTemplate.character) == CountLines(kStatedefTemplate.lua);
    for (const ControllerTemplate& c : kControllerTemplates) same = same && CountLines(c.character) == CountLines(c.lua);
    return same;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A character folder "chars/big" under `base` holding the generated character, its Lua
// counterpart at `base`/big.lua; the character's source lines (the Lua file has as many
// state lines), or -1.
long WriteCharacter(const std::string& base, int statedefs) {
    mkdir((base + "/chars").c_str(), 0755);
    mkdir((base + "/chars/big").c_str(), 0755);
    mkdir((base + "/data").c_str(), 0755);
    const std::string st = StateSource(statedefs, false);
    const std::string def = "[Info]\nname = \"Big\"\n[Files]\ncns = big.cns\nstcommon = big.st\ncmd = big.cmd\n";
    const std::string cns = "[Data]\nlife = 1000\nattack = 100\n[Size]\nxscale = 1\n[Velocity]\nwalk.fwd = 2.4\n";
    const std::string cmd = "[Command]\nname = \"x\"\ncommand = x\n[Statedef -1]\n[State -1, x]\n"
                            "type = ChangeState\nvalue = 1000\ntrigger1 = command = \"x\" && ctrl\n";
    const std::string core = "; nothing shared\n";
    const bool ok = WriteText(base + "/chars/big/big.def", def) && WriteText(base + "/chars/big/big.cns", cns) &&
                    WriteText(base + "/chars/big/big.st", st) && WriteText(base + "/chars/big/big.cmd", cmd) &&
                    WriteText(base + "/data/core.cns", core) && WriteText(base + "/big.lua", StateSource(statedefs, true));
    return ok ? CountLines(def) + CountLines(cns) + CountLines(st) + CountLines(cmd) + CountLines(core) : -1;
}

// A scratch folder with the generated character of one size, removed at the end.
class Scratch {
public:
    explicit Scratch(int statedefs) {
        struct stat info {};
        const std::string root = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
        std::string pattern = root + "/qm_converter_bench_XXXXXX";
        if (mkdtemp(&pattern[0])) folder_ = pattern;
        lines_ = folder_.empty() ? -1 : WriteCharacter(folder_, statedefs);
    }
    ~Scratch() {
        for (const char* file : {"/chars/big/big.def", "/chars/big/big.cns", "/chars/big/big.st", "/chars/big/big.cmd",
                                 "/data/core.cns", "/big.bin", "/big.lua"})
            std::remove((folder_ + file).c_str());
        for (const char* dir : {"/chars/big", "/chars", "/data", ""}) rmdir((folder_ + dir).c_str());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& Folder() const { return folder_; }
    long Lines() const { return lines_; }

private:
    std::string folder_;
    long lines_ = -1;
};

const char* const kLuac = "/usr/bin/luac5.4";

bool HaveLuac() { return access(kLuac, X_OK) == 0; }

std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs `args` in `folder` with its output on /dev/null; its exit code, or -1 when it
// could not run or did not exit.
int RunProcess(const std::vector<std::string>& args, const std::string& folder) {
    std::vector<char*> argv = Argv(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The "VmHWM" line of /proc/<pid>/status in KiB, or 0.
long HighWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The peak resident memory in KiB of one run of `args` in `folder`: the high-water mark
// of the program's own address space, read when it is about to exit (it runs traced, so
// it stops there). A child's maximum resident size as wait4 reports it would also count
// the pages of this large process that the child shared before its exec. 0 on failure.
long PeakMemoryKiB(const std::vector<std::string>& args, const std::string& folder) {
    std::vector<char*> argv = Argv(args);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return 0;
    long peak = 0;
    if (WIFSTOPPED(status)) {  // stopped at its exec
        ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
            const bool exiting = (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
            if (exiting) peak = HighWaterKiB(pid);
            const int signal = exiting || WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : 0;
}

// Wall-clock milliseconds of one run, or a negative value when it failed.
double TimedRun(const std::vector<std::string>& args, const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    if (RunProcess(args, folder) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration runs ravelbind on the character and, when it is installed, luac5.4 -p
// on the Lua counterpart, one right after the other, so both see the same machine. The
// lines per second are those of the median runs; the speed ratio is the median of the
// ratios of the two runs of each iteration. Then each runs once more traced for its
// peak memory.
void BM_Compile(benchmark::State& state) {
    const Scratch scratch(static_cast<int>(state.range(0)));
    if (scratch.Lines() < 0 || !TemplatesMatch()) return state.SkipWithError("cannot write the generated character");
    const std::vector<std::string> ravelbind = {QM_CONVERTER_PATH, "big", "big.bin"};
    const std::vector<std::string> luac = {kLuac, "-p", "big.lua"};
    const bool withLuac = HaveLuac();
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        ours.push_back(TimedRun(ravelbind, scratch.Folder()));
        if (withLuac) theirs.push_back(TimedRun(luac, scratch.Folder()));
        if (ours.back() < 0 || (withLuac && theirs.back() < 0)) return state.SkipWithError("a program failed");
    }
    const double lines = static_cast<double>(scratch.Lines());
    state.counters["lines"] = lines;
    state.counters["ravelbind_lines_per_s"] = lines / (Median(ours) / 1000.0);
    state.counters["ravelbind_peak_KiB"] = static_cast<double>(PeakMemoryKiB(ravelbind, scratch.Folder()));
    if (!withLuac) return;
    state.counters["luac_lines_per_s"] = lines / (Median(theirs) / 1000.0);
    state.counters["luac_peak_KiB"] = static_cast<double>(PeakMemoryKiB(luac, scratch.Folder()));
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) ratios.push_back(theirs[i] / ours[i]);
    state.counters["speed_ratio"] = Median(ratios);
    state.counters["memory_ratio"] = state.counters["ravelbind_peak_KiB"] / state.counters["luac_peak_KiB"];
}
BENCHMARK(BM_Compile)->Arg(kSmallCharacter)->Arg(kLargeCharacter)->UseRealTime()->Unit(benchmark::kMillisecond);

// Start-up: a run on the smallest character (one state) beside a process that does
// nothing (/bin/true), the part of every start that no program avoids, and luac5.4 -p
// on the one state's Lua counterpart; run one after the other, medians of the runs.
void BM_Startup(benchmark::State& state) {
    const Scratch scratch(1);
    if (scratch.Lines() < 0) return state.SkipWithError("cannot write the generated character");
    const bool withLuac = HaveLuac();
    std::vector<double> none, ours, theirs;
    for (auto _ : state) {
        none.push_back(TimedRun({"/bin/true"}, scratch.Folder()));
        ours.push_back(TimedRun({QM_CONVERTER_PATH, "big", "big.bin"}, scratch.Folder()));
        if (withLuac) theirs.push_back(TimedRun({kLuac, "-p", "big.lua"}, scratch.Folder()));
        if (none.back() < 0 || ours.back() < 0 || (withLuac && theirs.back() < 0))
            return state.SkipWithError("a program failed");
    }
    state.counters["process_ms"] = Median(none);
    state.counters["ravelbind_ms"] = Median(ours);
    state.counters["ravelbind_beyond_ms"] = Median(ours) - Median(none);
    if (!withLuac) return;
    state.counters["luac_ms"] = Median(theirs);
    state.counters["luac_beyond_ms"] = Median(theirs) - Median(none);
}
BENCHMARK(BM_Startup)->UseRealTime()->Unit(benchmark::kMillisecond);

// ConverterMain called in this process (no process start, memory already mapped).
void BM_ConvertInProcess(benchmark::State& state) {
    const Scratch scratch(static_cast<int>(state.range(0)));
    char cwd[4096];
    if (scratch.Lines() < 0 || !getcwd(cwd, sizeof cwd) || chdir(scratch.Folder().c_str()) != 0)
        return state.SkipWithError("cannot write the generated character");
    char program[] = "ravelbind", input[] = "big", output[] = "big.bin";
    char* argv[] = {program, input, output, nullptr};
    int result = 0;
    {
        const SilencedStdout quiet;
        for (auto _ : state) result |= ConverterMain(3, argv);
    }
    if (chdir(cwd) != 0) state.SkipWithError("cannot return to the working folder");
    if (result != 0) state.SkipWithError("the conversion failed");
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(scratch.Lines()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertInProcess)->Arg(kSmallCharacter)->Unit(benchmark::kMillisecond);

// After the usual table: ravelbind's figures beside luac's and the goals. A figure is
// the median over the repetitions when they were aggregated, else the last run's.
// (The speed ratio pairs runs, so it need not equal the ratio of the lines per second.)
void PrintRatios(const BenchFigures& figures) {
    const auto get = [&figures](const std::string& name, const char* counter) { return figures.Get(name, counter); };
    std::printf("\n");
    const double beyond = get("BM_Startup", "ravelbind_beyond_ms");
    if (beyond > -1.0) {
        std::printf("start-up: ravelbind %.2f ms, %.2f ms beyond starting a process (%.2f ms; goal: under 1 ms)",
                    get("BM_Startup", "ravelbind_ms"), beyond, get("BM_Startup", "process_ms"));
        if (get("BM_Startup", "luac_ms") > 0)
            std::printf("; luac5.4 -p %.2f ms, %.2f ms beyond", get("BM_Startup", "luac_ms"),
                        get("BM_Startup", "luac_beyond_ms"));
        std::printf("\n");
    }
    for (int size : {kSmallCharacter, kLargeCharacter}) {
        const std::string name = "BM_Compile/" + std::to_string(size);
        if (get(name, "lines") < 0) continue;
        std::printf("%.0f lines: ravelbind %.0f lines/s, peak %.0f KiB", get(name, "lines"),
                    get(name, "ravelbind_lines_per_s"), get(name, "ravelbind_peak_KiB"));
        if (get(name, "speed_ratio") > 0)
            std::printf("; luac5.4 -p %.0f lines/s, peak %.0f KiB; speed %.2fx (goal: 0.9x or more), "
                        "memory %.2fx (goal: under 2x)",
                        get(name, "luac_lines_per_s"), get(name, "luac_peak_KiB"), get(name, "speed_ratio"),
                        get(name, "memory_ratio"));
        else
            std::printf("; luac5.4 not installed, no ratios");
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, PrintRatios); }
