"""scripts/package signs the Windows release with a publisher's certificate: both Veltarion.scr
(as the archives and the installers hold them) and both installers carry an Authenticode
signature that osslsigncode accepts, with an RFC 3161 time stamp when a server is given, and
the certificate's password shows nowhere. Without a certificate the files are unsigned and
the step says so.

The certificate is a throwaway, self-signed for code signing, made here with openssl; the time
stamps come from a small HTTP server in the test that answers with `openssl ts -reply`, as a
time-stamping authority of its own. osslsigncode runs through a stand-in on PATH that records
its command line and environment before it hands over to the real one.
"""

import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
import zipfile
from pathlib import Path

import harness

PASSWORD = "Kv7-throwaway-pkcs12-pass"
PUBLISHER = "Veltarion Test Publisher"
OSSLSIGNCODE = shutil.which("osslsigncode")
TSA_CONFIG = """\
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = {folder}/tsa-serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""
RECORDING_OSSLSIGNCODE = """\
#!/bin/sh
{{ printf '%s\\n' "$*"; env; }} >>"{log}"
exec "{real}" "$@"
"""


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certificate(folder, name, usage):
    """A self-signed certificate with its key (NAME.pem, NAME.key) for one extended key usage."""
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
            "-subj", f"/CN={name}", "-keyout", f"{folder}/{usage}.key",
            "-out", f"{folder}/{usage}.pem",
            "-addext", "keyUsage=critical,digitalSignature",
            "-addext", f"extendedKeyUsage=critical,{usage}", cwd=folder)


class TimeStampAuthority(http.server.BaseHTTPRequestHandler):
    """Answers each RFC 3161 request posted to it with a reply signed by the test's TSA."""
    folder = None

    def do_POST(self):  # noqa: N802 (the name http.server calls)
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory(dir=self.folder) as work:
            Path(work, "query.tsq").write_bytes(query)
            openssl("ts", "-reply", "-config", f"{self.folder}/tsa.cnf", "-queryfile", "query.tsq",
                    "-inkey", f"{self.folder}/timeStamping.key",
                    "-signer", f"{self.folder}/timeStamping.pem", "-out", "reply.tsr", cwd=work)
            reply = Path(work, "reply.tsr").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def package(dist, must_succeed=True, **signing):
    """Runs scripts/package windows into `dist` with the signing variables given (and none
    inherited); its output, standard error included, and with must_succeed=False its exit
    code."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("VELTARION_SIGNING_",
                                                                   "VELTARION_TIMESTAMP_"))}
    env.update(signing, VELTARION_DIST=str(dist))
    result = subprocess.run([str(harness.ROOT / "scripts" / "package"), "windows"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            timeout=1800)
    if not must_succeed:
        return result.stdout, result.returncode
    if result.returncode != 0:
        raise AssertionError(f"scripts/package windows failed:\n{result.stdout}")
    return result.stdout


def release_files(dist, unpacked):
    """Every Windows file a user may run, by a name that says where it came from: the two
    installers, and the Veltarion.scr of each archive and of each installer."""
    files = {}
    for msi in sorted(dist.glob("Veltarion-*-windows-*.msi")):
        files[msi.name] = msi
        target = unpacked / msi.stem
        subprocess.run(["msiextract", "-C", str(target), str(msi)], check=True,
                       capture_output=True)
        [files[f"{msi.name}: Veltarion.scr"]] = list(target.rglob("Veltarion.scr"))
    for archive in sorted(dist.glob("Veltarion-*-windows-*.zip")):
        target = unpacked / archive.stem
        with zipfile.ZipFile(archive) as opened:
            opened.extract("Veltarion.scr", target)
        files[f"{archive.name}: Veltarion.scr"] = target / "Veltarion.scr"
    return files


def verify(path, folder):
    return subprocess.run([OSSLSIGNCODE, "verify", "-in", str(path),
                           "-CAfile", f"{folder}/codeSigning.pem",
                           "-TSA-CAfile", f"{folder}/timeStamping.pem"],
                          capture_output=True, text=True, check=False)


class ReleaseSigning(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if OSSLSIGNCODE is None:
            raise AssertionError("osslsigncode is not installed: run scripts/setup")
        harness.BUILD.mkdir(parents=True, exist_ok=True)
        cls.work = Path(tempfile.mkdtemp(dir=harness.BUILD, prefix="signing-"))
        cls.addClassCleanup(shutil.rmtree, cls.work)
        keys = cls.work / "keys"
        keys.mkdir()
        make_certificate(keys, PUBLISHER, "codeSigning")
        make_certificate(keys, "Veltarion Test Time Stamps", "timeStamping")
        (keys / "password").write_text(PASSWORD)
        openssl("pkcs12", "-export", "-inkey", "codeSigning.key", "-in", "codeSigning.pem",
                "-out", "publisher.p12", "-passout", "file:password", cwd=keys)
        (keys / "password").unlink()
        (keys / "tsa-serial").write_text("01\n")
        (keys / "tsa.cnf").write_text(TSA_CONFIG.format(folder=keys))
        cls.keys = keys

        TimeStampAuthority.folder = keys
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), TimeStampAuthority)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        cls.addClassCleanup(server.server_close)
        cls.addClassCleanup(server.shutdown)

        shim = cls.work / "shim"
        shim.mkdir()
        cls.osslsigncode_log = cls.work / "osslsigncode.log"
        (shim / "osslsigncode").write_text(
            RECORDING_OSSLSIGNCODE.format(log=cls.osslsigncode_log, real=OSSLSIGNCODE))
        (shim / "osslsigncode").chmod(0o755)

        cls.dist = cls.work / "dist"
        cls.output = package(cls.dist, VELTARION_SIGNING_PKCS12=str(keys / "publisher.p12"),
                             VELTARION_SIGNING_PASSWORD=PASSWORD,
                             VELTARION_TIMESTAMP_URL=f"http://127.0.0.1:{server.server_port}/",
                             PATH=f"{shim}{os.pathsep}{os.environ['PATH']}")
        cls.files = release_files(cls.dist, cls.work / "unpacked")

    def test_every_file_is_signed_by_the_publisher_with_a_time_stamp(self):
        self.assertEqual(len(self.files), 6, sorted(self.files))
        for name, path in self.files.items():
            with self.subTest(file=name):
                result = verify(path, self.keys)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("Signature verification: ok", result.stdout)
                self.assertIn(f"Subject: /CN={PUBLISHER}", result.stdout)
                self.assertIn("Subject: /CN=Veltarion Test Time Stamps", result.stdout)
                self.assertIn("Timestamp Server Signature verification: ok", result.stdout)

    def test_the_password_shows_nowhere_and_its_file_is_gone(self):
        self.assertNotIn(PASSWORD, self.output)
        calls = self.osslsigncode_log.read_text()
        self.assertEqual(calls.count("sign -pkcs12"), 4, "each .scr and each .msi once")
        self.assertNotIn(PASSWORD, calls, "on a command line or in osslsigncode's environment")
        password_files = {line.split("-readpass ", 1)[1].split(" ", 1)[0]
                          for line in calls.splitlines() if "-readpass " in line}
        self.assertEqual(len(password_files), 1, password_files)
        for path in password_files:
            self.assertFalse(Path(path).exists(), f"{path} is left behind")

    def test_a_wrong_password_fails_the_step_without_showing_it(self):
        wrong = "not-" + PASSWORD
        output, code = package(self.work / "refused", must_succeed=False,
                               VELTARION_SIGNING_PKCS12=str(self.keys / "publisher.p12"),
                               VELTARION_SIGNING_PASSWORD=wrong)
        self.assertNotEqual(code, 0, output)
        self.assertNotIn(wrong, output)
        self.assertEqual(sorted((self.work / "refused").glob("Veltarion-*")), [],
                         "nothing unsigned may be left where the signed files were asked for")

    def test_without_a_certificate_the_files_are_unsigned_and_it_says_so(self):
        dist = self.work / "plain"
        output = package(dist)
        said = [line for line in output.splitlines() if line.startswith("scripts/package:")]
        self.assertEqual(len(said), 1, output)
        self.assertIn("VELTARION_SIGNING_PKCS12", said[0])
        self.assertIn("unsigned", said[0])
        files = release_files(dist, self.work / "plain-unpacked")
        self.assertEqual(len(files), 6, sorted(files))
        for name, path in files.items():
            with self.subTest(file=name):
                self.assertNotEqual(verify(path, self.keys).returncode, 0, "a signature")


if __name__ == "__main__":
    unittest.main()
