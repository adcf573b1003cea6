# Sourced by the bench scripts: medians, arithmetic and the machine's load, so every
# figure is printed beside what else the machine was doing.

bench_median() { # numbers on standard input -> their median
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_calc() { # EXPRESSION -> its value with six decimals
  awk "BEGIN { printf \"%.6f\", $1 }"
}

# The load averages over 1, 5 and 15 minutes and the number of cores.
bench_load() {
  echo "load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
}
