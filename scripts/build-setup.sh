# Sourced by the build scripts: how many compilers run at once, and the
# configure step every build folder shares. Expects $here (the project).

# What a clean build of the program alone costs, in minutes of one core of an
# ordinary machine; the first start tells the user what to expect from it.
MOSTREL_BUILD_CORE_MINUTES=20

# mostrel_fit <jobs per core> <kB of memory per job>: that many jobs for each
# core, but no more than the available memory holds.
mostrel_fit() {
    local wanted mem_kb by_memory
    wanted=$(($1 * $(nproc)))
    mem_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
    by_memory=$((mem_kb / $2))
    [ "$by_memory" -ge 1 ] || by_memory=1
    echo $((wanted < by_memory ? wanted : by_memory))
}

# Jobs: MOSTREL_JOBS when given; otherwise one per core, but no more than the
# memory holds, since a compiler reading the JUCE headers takes about 1 GB.
mostrel_jobs() {
    echo "${MOSTREL_JOBS:-$(mostrel_fit 1 1100000)}"
}

# Test jobs: MOSTREL_TEST_JOBS when given; otherwise two per core, since most
# tests spend their time waiting on the database server or the display, but no
# more than the memory holds at about 1.5 GB for a test under the sanitizers.
mostrel_test_jobs() {
    echo "${MOSTREL_TEST_JOBS:-$(mostrel_fit 2 1500000)}"
}

# mostrel_configure <build folder> [cmake arguments...]
# A new folder is made for Ninja when it is installed; a folder made earlier keeps
# its generator. The compiler cache is used when ccache is installed.
mostrel_configure() {
    local build=$1
    shift
    local args=()
    if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
        args+=(-G Ninja)
    fi
    if command -v ccache >/dev/null; then
        args+=(-DMOSTREL_CCACHE=ON)
    fi
    cmake -S "$here" -B "$build" "${args[@]}" "$@"
}
