#!/usr/bin/env bash
# A real printer for checking by hand what Quick Print, the slot book's Print and Print through the
# preview send to a printer: CUPS with a PDF queue whose default paper is Letter, made the default
# printer of this machine. Each job comes out as a PDF file (see the end of this script for where).
# Run by hand, as root, on a Debian 12 machine; no test and no CI script runs it.
#
#   bash scripts/cups-pdf-queue.sh            # installs cups and cups-pdf, sets up the queue "VendroPDF"
#   bash scripts/cups-pdf-queue.sh --remove   # deletes the queue again (the packages stay)
set -euo pipefail

queue=VendroPDF

if [[ "${1:-}" == "--remove" ]]; then
    lpadmin -x "$queue"
    echo "Queue $queue removed."
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "Run this as root: it installs packages and sets up a printer." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
missing=()
for package in cups cups-client cups-bsd printer-driver-cups-pdf; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The scheduler: started by the package's service where there is an init system, by hand where there is
# none (a container).
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    if command -v systemctl >/dev/null 2>&1 && systemctl is-system-running >/dev/null 2>&1; then
        systemctl start cups
    else
        /usr/sbin/cupsd
    fi
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.2
    done
fi
lpstat -r | grep -q "is running" || { echo "The CUPS scheduler did not start." >&2; exit 1; }

# The PDF printer's own description, as the driver package lists it.
ppd=$(lpinfo -m | awk '/CUPS-PDF/ && /opt/ {print $1; exit}')
[[ -n "$ppd" ]] || ppd=$(lpinfo -m | awk '/CUPS-PDF/ {print $1; exit}')
[[ -n "$ppd" ]] || { echo "No CUPS-PDF printer description found (lpinfo -m)." >&2; exit 1; }

lpadmin -x "$queue" 2>/dev/null || true
lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" -o PageSize=Letter -o printer-is-shared=false
lpadmin -d "$queue"
cupsenable "$queue"
cupsaccept "$queue"

echo
lpstat -p "$queue" -d
echo -n "Default paper: "
lpoptions -p "$queue" -l | awk -F': ' '/^PageSize/ {for (i = 1; i <= split($2, a, " "); ++i) if (a[i] ~ /^\*/) print substr(a[i], 2)}'
out=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
echo "Jobs are written as PDF files to ${out:-\${HOME\}/PDF} (of the user who printed; root's is /root/PDF),"
echo "or to /var/spool/cups-pdf/ANONYMOUS for a job without a known user."
