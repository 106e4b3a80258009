# Sourced by the test script: the SMTP servers of the mail tests on 127.0.0.1 (see
# tests/fixtures/smtp_server.py), with certificates made for this run.
VX_SMTP_BASE_PORT=${VX_SMTP_BASE_PORT:-42525}

vx_start_smtp() {
    local dir="$VX_ROOT/build/wine/smtp"
    rm -rf "$dir"
    mkdir -p "$dir"
    local name
    for name in trusted untrusted; do
        openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=localhost" \
            -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
            -keyout "$dir/$name.key" -out "$dir/$name.pem" >/dev/null 2>&1
    done
    /usr/bin/python3 "$VX_ROOT/tests/fixtures/smtp_server.py" "$dir" "$VX_SMTP_BASE_PORT" >"$dir/server.log" 2>&1 &
    VX_SMTP_PID=$!
    local tries=0
    while [ ! -e "$dir/ready" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -e "$dir/ready" ] || { echo "the SMTP test servers did not start:"; cat "$dir/server.log"; }
    export VX_SMTP_FOLDER="Z:${dir//\//\\}"
    export VX_SMTP_BASE_PORT
}

vx_stop_smtp() {
    [ -n "${VX_SMTP_PID:-}" ] && kill "$VX_SMTP_PID" 2>/dev/null
    return 0
}
