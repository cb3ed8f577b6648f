#!/usr/bin/env bash
# A single-node Slurm on the loopback interface, for trying the cluster path of qorvlab on one
# machine: munged, slurmctld and slurmd from Debian's packages (slurmctld, slurmd, slurm-client,
# munge), each with its files in DIR, on two ports of its own.
#
#   scripts/slurm-loopback.sh start DIR [PORT]   start them (PORT and PORT+1; default 16817),
#                                                 wait until the node takes jobs
#   scripts/slurm-loopback.sh stop DIR           end the jobs and the daemons started in DIR
#
# Then `export SLURM_CONF=DIR/slurm.conf` and sbatch, squeue, scancel as usual. MaxArraySize is
# Slurm's default, 1001. Exit 0; 1 with the reason (and the logs' last lines) when a daemon does
# not start; 2 on a usage error.
set -euo pipefail

usage() { echo "usage: slurm-loopback.sh start DIR [PORT] | stop DIR" >&2; exit 2; }
[ $# -ge 2 ] || usage
dir=$(cd "$2" && pwd)
export SLURM_CONF="$dir/slurm.conf"

stop() {
  scancel --quiet --full "--user=$(id -un)" 2>/dev/null || true
  for daemon in slurmd slurmctld munged; do
    if [ -s "$dir/$daemon.pid" ]; then
      pid=$(cat "$dir/$daemon.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
      rm -f "$dir/$daemon.pid"
    fi
  done
}

fail() {
  echo "slurm-loopback: $1" >&2
  for log in munged slurmctld slurmd; do
    [ -s "$dir/$log.log" ] && tail -n 5 "$dir/$log.log" >&2
  done
  stop
  exit 1
}

case "$1" in
  stop) stop; exit 0 ;;
  start) ;;
  *) usage ;;
esac
port=${3:-16817}
for program in munged slurmctld slurmd sinfo; do
  command -v "$program" >/dev/null || PATH="$PATH:/usr/sbin"
  command -v "$program" >/dev/null || { echo "slurm-loopback: $program is not installed" >&2; exit 1; }
done
user=$(id -un)
mkdir -p "$dir/state" "$dir/spool"
chmod 755 "$dir"
# munged takes only a key that is its user's alone.
if [ ! -s "$dir/munge.key" ]; then
  head -c 1024 /dev/urandom > "$dir/munge.key"
fi
chmod 600 "$dir/munge.key"
cpus=$(nproc)
cat > "$dir/slurm.conf" <<CONF
ClusterName=qorvloop
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
SlurmUser=$user
SlurmdUser=$user
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1,sched_min_interval=100000
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=4000 State=UNKNOWN
PartitionName=loop Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
force=()
[ "$(id -u)" -eq 0 ] && force=(--force)
munged "${force[@]}" --socket="$dir/munge.socket" --key-file="$dir/munge.key" --log-file="$dir/munged.log" \
  --pid-file="$dir/munged.pid" --seed-file="$dir/munged.seed" || fail "munged did not start"
slurmctld -i || fail "slurmctld did not start"
slurmd -N localhost || fail "slurmd did not start"
for _ in $(seq 100); do
  [ "$(sinfo -h -o %t 2>/dev/null)" = idle ] && exit 0
  sleep 0.2
done
fail "the node did not come up"
