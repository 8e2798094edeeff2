#!/usr/bin/env bash
# Two network namespaces joined by a link that behaves like the internet
# between friends: vde switches with a tap each, a wirefilter between them
# (40 +/- 10 ms each way, 2 % loss), and in each namespace an nftables
# firewall that lets in only the match's UDP port.
#   namespace-link.sh up FOLDER NAME PORT     makes NAME-a (10.147.0.1) and NAME-b (10.147.0.2)
#   namespace-link.sh down FOLDER NAME        takes them all away again
set -euo pipefail
action=$1
folder=$2
name=$3

down() {
    local pidfile
    for pidfile in "$folder"/*.pid; do
        [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    ip netns del "$name-a" 2>/dev/null || true
    ip netns del "$name-b" 2>/dev/null || true
}

if [ "$action" = down ]; then
    down
    exit 0
fi

port=$4
mkdir -p "$folder"
trap down ERR
for side in a b; do
    address=10.147.0.$([ "$side" = a ] && echo 1 || echo 2)
    # Interface names are at most 15 characters.
    tap=ot$side$(echo "$name" | md5sum | cut -c1-8)
    ip netns add "$name-$side"
    vde_switch --sock "$folder/switch-$side" --tap "$tap" --daemon --pidfile "$folder/switch-$side.pid"
    for _ in $(seq 50); do ip link show "$tap" >/dev/null 2>&1 && break; sleep 0.05; done
    ip link set "$tap" netns "$name-$side"
    ip -n "$name-$side" link set lo up
    ip -n "$name-$side" addr add "$address/24" dev "$tap"
    ip -n "$name-$side" link set "$tap" up
    ip netns exec "$name-$side" nft -f - <<RULES
table inet ostrel {
    chain input {
        type filter hook input priority 0; policy drop;
        iif lo accept
        ct state established,related accept
        udp dport $port accept
        udp sport $port accept
        ip protocol icmp accept
        meta protocol arp accept
    }
}
RULES
done
wirefilter --vde-plug "$folder/switch-a:$folder/switch-b" --delay 40+10 --loss 2 --daemon \
    --pidfile "$folder/wirefilter.pid"
# The machine that joins tries again until the link carries its first packets.
