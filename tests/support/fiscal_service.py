#!/usr/bin/env python3
"""A stand-in for the tax administration's fiscal-verification service.

It checks what the real service checks, so that a test of the client does not
have to trust the client: the client certificate (required, of the test CA),
the request path, the header lines in their order with the SOAPAction of a
known operation, and the request's enveloped signature, verified by the
`xmlsec1` program with the client's own certificate over the request element's
Id, with X509IssuerName and X509SerialNumber naming that certificate.

It answers by the scenario in <folder>/scenario (JSON {"name": ..., ...}, read
for every request; "success" when there is none):

  success          signed reply (signed by the signing key over the response
                   element's Id) with fu:Header (MessageID, DateTime); to an
                   invoice request with a fresh fu:UniqueInvoiceID (recorded
                   as "eor")
  no-eor           the success reply to an invoice without fu:UniqueInvoiceID
  bad-eor          the success reply to an invoice whose fu:UniqueInvoiceID
                   is no UUID
  no-message-id    the success reply whose header has no fu:MessageID
  empty-message-id the success reply whose header has an empty fu:MessageID
  upper-message-id the success reply whose fu:MessageID is the request's in
                   upper case
  upper-other-id   the success reply whose fu:MessageID is the scenario's
                   "message_id" in upper case: a fresh reply naming another
                   message
  reply-of         the reply recorded for the earlier request whose MessageID
                   is the scenario's "message_id", as it was sent then: a
                   genuine reply that answers another message
  error            signed reply with fu:Error (code S002)
  no-datetime      signed reply whose header has no fu:DateTime
  unsigned         the success reply without a signature
  altered          the success reply changed after it was signed
  foreign          the success reply signed by the foreign CA's key
  key-value        the success reply signed by the foreign key, which it
                   carries as a raw ds:KeyValue and no certificate
  key-value-foreign-cert
                   the same with the foreign certificate after the raw key
  no-key-info      the success reply signed by the signing key, without
                   ds:KeyInfo
  wrapped-id       a forged response first in the body, a signed one after it
                   (signature over xml:id "signed")
  wrapped-same-id  a forged response with Id "data"; a signed one with
                   xml:id "data" in the SOAP header
  doctype          an error reply behind a document type declaration whose
                   entity names the local file "entity_file"
  http500          HTTP 500 with a SOAP fault
  redirect         HTTP 307 to the scenario's "location"
  empty            HTTP 200 with an empty body
  huge             HTTP 200 with the success reply padded by a comment to
                   more than 5 MB
  stall            reads the request and never answers (for 60 s)
  close            sends half of the reply and closes the connection

A request whose element has a schema in tests/fiscal/schema (named after the
element, "BusinessPremiseRequest.xsd") is validated against it with
`xmllint --schema`, as the real service validates the published schema.

An invoice request (fu:InvoiceRequest) also has its protective mark
recomputed from its own fields with the `openssl` program and the company key
(--company-key): the signed text of tax number, issue time as
"%d.%m.%Y %H:%M:%S", invoice number, premises, device and amount, signed with
SHA-256 and digested with MD5, must equal fu:ProtectedID. A successful reply
to it carries a fu:UniqueInvoiceID. An invoice that carries
fu:SubsequentSubmit (a resend) must hold the text "1" there, in the element
right after fu:ProtectedID (check "subsequent").

A request that fails the header checks gets HTTP 400 with a SOAP fault; one
whose signature fails gets a signed fu:Error S003, one that breaks its schema
a signed fu:Error S002, one whose mark differs a signed fu:Error S005, a
misplaced or wrong subsequent-submission mark a signed fu:Error S006 (whatever
the scenario, but for the transport scenarios
http500, empty, stall and close). The response
element is named after the request element ("...Request" -> "...Response").
Every request is recorded with its checks, the scenario and the answer.
"""

import copy
import json
import os
import subprocess
import sys
import tempfile
import time
import uuid
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
FU = "http://www.fu.gov.si/"
DSIG = "http://www.w3.org/2000/09/xmldsig#"
PATH = "/v1/cash_registers"
EXPECTED_HEADERS = ["Accept: text/xml", "Content-Type: text/xml; charset=utf-8",
                    "Cache-Control: no-cache", "Pragma: no-cache"]
OPERATIONS = ["/invoices", "/invoices/register"]
SCHEMA_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "fiscal", "schema")
REPLY_TIME = "2018-02-04T12:30:00.123"
FORGED_TIME = "2099-12-31T23:59:59"

SIGNATURE_TEMPLATE = (
    '<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
    '<CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>'
    '<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>'
    '<Reference URI="#{reference}"><Transforms>'
    '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
    '<Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/></Transforms>'
    '<DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><DigestValue/></Reference>'
    '</SignedInfo><SignatureValue/>{keyinfo}</Signature>')

# What the reply's signature carries to name its key, by scenario; xmlsec1
# fills the empty elements from the key and certificate it signs with.
CERTIFICATE = "<X509Data><X509Certificate/></X509Data>"
KEY_INFO = {
    "key-value": "<KeyInfo><KeyValue/></KeyInfo>",
    "key-value-foreign-cert": "<KeyInfo><KeyValue/>%s</KeyInfo>" % CERTIFICATE,
    "no-key-info": "",
}
FOREIGN_SIGNED = ("foreign", "key-value", "key-value-foreign-cert")

SOAP_FAULT = ('<?xml version="1.0" encoding="UTF-8"?>\n<soapenv:Envelope xmlns:soapenv="%s"><soapenv:Body>'
              '<soapenv:Fault><faultcode>soapenv:%s</faultcode><faultstring>%s</faultstring></soapenv:Fault>'
              '</soapenv:Body></soapenv:Envelope>')


def xmlsec(arguments):
    result = subprocess.run(["xmlsec1"] + arguments, capture_output=True, text=True)
    return result.returncode, (result.stdout + result.stderr).strip()


def xmllint(arguments):
    result = subprocess.run(["xmllint"] + arguments, capture_output=True, text=True)
    return result.returncode, (result.stdout + result.stderr).strip()


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def envelope(body, header=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<soapenv:Envelope xmlns:soapenv="%s">%s<soapenv:Body>%s'
            '</soapenv:Body></soapenv:Envelope>' % (SOAP, header, body))


def response(name, message_id, content, identifier='Id="data"', date_time=REPLY_TIME, reference=None,
             key_info="<KeyInfo>%s</KeyInfo>" % CERTIFICATE):
    """The response element; a message_id of None leaves fu:MessageID out."""
    header = "<fu:Header>%s%s</fu:Header>" % (
        "<fu:MessageID>%s</fu:MessageID>" % message_id if message_id is not None else "",
        "<fu:DateTime>%s</fu:DateTime>" % date_time if date_time else "")
    template = SIGNATURE_TEMPLATE.replace("{reference}", reference).replace("{keyinfo}", key_info) if reference else ""
    return '<fu:%s xmlns:fu="%s" %s>%s%s%s</fu:%s>' % (name, FU, identifier, header, content, template, name)


def without_declaration(text):
    return text.split("?>", 1)[1].lstrip() if text.startswith("<?xml") else text


class FiscalHandler(https_peer.RecordingHandler):

    def answer(self, entry, body):
        scenario = self.server.scenario()
        name = scenario.get("name", "success")
        entry["scenario"] = name
        entry["checks"] = self.check_request(entry, body)

        if name == "stall":
            entry["status"] = None
            self.server.record(entry)
            time.sleep(60)
            self.close_connection = True
            return

        status, reply = self.reply_for(name, scenario, entry)
        entry["status"] = status
        entry["reply"] = reply
        self.server.record(entry)

        payload = reply.encode("utf-8")
        if name == "redirect":
            self.send_response(307)
            self.send_header("Location", scenario.get("location", "/"))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if name == "close":
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload[: len(payload) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.close()
            return
        self.send_bytes(status, payload, "text/xml; charset=utf-8")

    # ------------------------------------------------------------------
    def check_request(self, entry, body):
        checks = {"path": "ok" if self.path == PATH else "wrong path " + self.path}

        lines = ["%s: %s" % (k, v) for k, v in entry["headers"]]
        wanted = EXPECTED_HEADERS + ["SOAPAction: " + op for op in OPERATIONS]
        position, problem = 0, None
        for expected in EXPECTED_HEADERS:
            try:
                position = lines.index(expected, position) + 1
            except ValueError:
                problem = "missing or out of order: " + expected
                break
        if problem is None:
            actions = [line for line in lines[position:] if line.lower().startswith("soapaction:")]
            if len(actions) != 1 or actions[0] not in wanted:
                problem = "no SOAPAction of a known operation after Pragma"
        checks["headers"] = problem or "ok"

        checks["signature"] = "not checked"
        checks["issuer_serial"] = "not checked"
        checks["schema"] = "not checked"
        checks["mark"] = "not checked"
        checks["subsequent"] = "not checked"
        entry["request_element"] = None
        entry["message_id"] = ""
        try:
            root = ET.fromstring(body)
            request = list(root.find("{%s}Body" % SOAP))[0]
        except (ET.ParseError, TypeError, IndexError) as error:
            checks["signature"] = "request unreadable: %s" % error
            return checks

        namespace = request.tag[1:].split("}")[0] if request.tag.startswith("{") else ""
        entry["request_element"] = local_name(request.tag)
        message_id = request.find("{%s}Header/{%s}MessageID" % (FU, FU))
        entry["message_id"] = message_id.text if message_id is not None and message_id.text else ""
        checks["schema"] = self.check_schema(request)
        checks["mark"] = self.check_mark(request)
        checks["subsequent"] = self.check_subsequent(request)

        peer = entry.get("peer")
        if not peer:
            checks["signature"] = "no client certificate"
            return checks

        with tempfile.TemporaryDirectory() as scratch:
            certificate = os.path.join(scratch, "client.pem")
            document = os.path.join(scratch, "request.xml")
            with open(certificate, "w") as out:
                out.write(peer["pem"])
            with open(document, "wb") as out:
                out.write(body)
            node = "%s:%s" % (namespace, local_name(request.tag)) if namespace else local_name(request.tag)
            code, output = xmlsec(["--verify", "--pubkey-cert-pem", certificate, "--id-attr:Id", node, document])
            checks["signature"] = "ok" if code == 0 else output

        issuer = request.find(".//{%s}X509IssuerName" % DSIG)
        serial = request.find(".//{%s}X509SerialNumber" % DSIG)
        if issuer is None or serial is None:
            checks["issuer_serial"] = "missing"
        elif issuer.text != peer["issuer"]:
            checks["issuer_serial"] = "issuer %r is not %r" % (issuer.text, peer["issuer"])
        elif (serial.text or "").strip() != str(int(peer["serial"], 16)):
            checks["issuer_serial"] = "serial %r is not %d" % (serial.text, int(peer["serial"], 16))
        else:
            checks["issuer_serial"] = "ok"
        return checks

    def check_schema(self, request):
        schema = os.path.join(SCHEMA_FOLDER, local_name(request.tag) + ".xsd")
        if not os.path.exists(schema):
            return "not checked"
        element = copy.deepcopy(request)
        element.tail = None
        with tempfile.TemporaryDirectory() as scratch:
            document = os.path.join(scratch, "request.xml")
            with open(document, "wb") as out:
                out.write(ET.tostring(element, encoding="utf-8"))
            code, output = xmllint(["--noout", "--nonet", "--schema", schema, document])
        return "ok" if code == 0 else output

    def check_mark(self, request):
        key = self.server.arguments.company_key
        invoice = request.find("{%s}Invoice" % FU)
        if local_name(request.tag) != "InvoiceRequest" or invoice is None or not key:
            return "not checked"

        def text(path):
            element = invoice.find("/".join("{%s}%s" % (FU, name) for name in path.split("/")))
            return element.text if element is not None and element.text else ""

        issued = text("IssueDateTime")
        try:
            day, moment = issued.split("T")
            year, month, date = day.split("-")
        except ValueError:
            return "issue time %r unreadable" % issued
        signed_text = (text("TaxNumber") + "%s.%s.%s %s" % (date, month, year, moment)
                       + text("InvoiceIdentifier/InvoiceNumber") + text("InvoiceIdentifier/BusinessPremiseID")
                       + text("InvoiceIdentifier/ElectronicDeviceID") + text("InvoiceAmount"))
        signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key],
                                   input=signed_text.encode("utf-8"), capture_output=True)
        digest = subprocess.run(["openssl", "dgst", "-md5", "-r"], input=signature.stdout, capture_output=True)
        if signature.returncode != 0 or digest.returncode != 0:
            return "openssl failed: " + (signature.stderr + digest.stderr).decode("utf-8", "replace")
        mark = digest.stdout.decode("ascii").split()[0]
        given = text("ProtectedID")
        return "ok" if given == mark else "mark %s is not %s" % (given, mark)

    def check_subsequent(self, request):
        invoice = request.find("{%s}Invoice" % FU)
        if local_name(request.tag) != "InvoiceRequest" or invoice is None:
            return "not checked"
        children = list(invoice)
        marks = [i for i, child in enumerate(children) if local_name(child.tag) == "SubsequentSubmit"]
        if not marks:
            return "not a resend"
        if len(marks) > 1:
            return "%d SubsequentSubmit elements" % len(marks)
        at = marks[0]
        if at == 0 or local_name(children[at - 1].tag) != "ProtectedID":
            previous = local_name(children[at - 1].tag) if at > 0 else "nothing"
            return "SubsequentSubmit after %s, not ProtectedID" % previous
        if (children[at].text or "") != "1":
            return "SubsequentSubmit %r is not '1'" % children[at].text
        return "ok"

    # ------------------------------------------------------------------
    def sign(self, text, foreign=False, id_node=None):
        key, certificate = self.server.signer(foreign)
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, "template.xml")
            target = os.path.join(scratch, "signed.xml")
            with open(source, "w", encoding="utf-8") as out:
                out.write(text)
            arguments = ["--sign", "--privkey-pem", "%s,%s" % (key, certificate)]
            if id_node:
                arguments += ["--id-attr:Id", "%s:%s" % (FU, id_node)]
            code, output = xmlsec(arguments + ["--output", target, source])
            if code != 0:
                raise RuntimeError("xmlsec1 --sign failed: " + output)
            with open(target, encoding="utf-8") as signed:
                return signed.read()

    def reply_for(self, name, scenario, entry):
        checks = entry["checks"]
        if name == "http500":
            return 500, SOAP_FAULT % (SOAP, "Server", "Internal error")
        if name == "redirect":
            return 307, ""

        if name == "empty":
            return 200, ""
        if checks["path"] != "ok" or checks["headers"] != "ok":
            return 400, SOAP_FAULT % (SOAP, "Client", checks["path"] if checks["path"] != "ok" else checks["headers"])

        request = entry["request_element"] or "Unknown"
        element = request[:-len("Request")] + "Response" if request.endswith("Request") else request + "Response"
        message_id = entry["message_id"]
        accepted = "<fu:Note>accepted</fu:Note>"
        if request == "InvoiceRequest" and name != "no-eor":
            entry["eor"] = str(uuid.uuid4()) if name != "bad-eor" else "EOR-" + str(uuid.uuid4())[4:]
            accepted = "<fu:UniqueInvoiceID>%s</fu:UniqueInvoiceID>" % entry["eor"]

        def signed(content, date_time=REPLY_TIME, foreign=False, key_info=None, answered=message_id):
            named = {} if key_info is None else {"key_info": key_info}
            return self.sign(envelope(response(element, answered, content, date_time=date_time,
                                               reference="data", **named)), foreign, element)

        def error(code, message):
            return "<fu:Error><fu:ErrorCode>%s</fu:ErrorCode><fu:ErrorMessage>%s</fu:ErrorMessage></fu:Error>" % (
                code, message)

        if checks["signature"] != "ok" or checks["issuer_serial"] != "ok":
            return 200, signed(error("S003", "Podpis sporočila ni veljaven"))
        if checks["schema"] not in ("ok", "not checked"):
            return 200, signed(error("S002", "Sporočilo ni v skladu s shemo"))
        if checks["mark"] not in ("ok", "not checked"):
            return 200, signed(error("S005", "Zaščitna oznaka računa ni pravilna"))
        if checks["subsequent"] not in ("ok", "not checked", "not a resend"):
            return 200, signed(error("S006", "Oznaka naknadne predložitve ni pravilna"))

        if name in ("success", "no-eor", "bad-eor"):
            return 200, signed(accepted)
        if name == "no-message-id":
            return 200, signed(accepted, answered=None)
        if name == "empty-message-id":
            return 200, signed(accepted, answered="")
        if name == "upper-message-id":
            return 200, signed(accepted, answered=message_id.upper())
        if name == "upper-other-id":
            return 200, signed(accepted, answered=scenario.get("message_id", "").upper())
        if name == "reply-of":
            earlier = self.server.reply_to(scenario.get("message_id", ""))
            if earlier is None:
                return 500, SOAP_FAULT % (SOAP, "Server", "no recorded reply to " + scenario.get("message_id", ""))
            return 200, earlier
        if name == "error":
            return 200, signed(error("S002", "Sporočilo ni v skladu s shemo"))
        if name == "no-datetime":
            return 200, signed(accepted, date_time=None)
        if name == "unsigned":
            return 200, envelope(response(element, message_id, accepted))
        if name == "altered":
            return 200, signed(accepted).replace(REPLY_TIME, REPLY_TIME.replace("12:30", "12:31"), 1)
        if name == "huge":
            return 200, signed(accepted) + "<!--" + "x" * (5 * 1024 * 1024) + "-->"
        if name in FOREIGN_SIGNED or name in KEY_INFO:
            return 200, signed(accepted, foreign=name in FOREIGN_SIGNED, key_info=KEY_INFO.get(name))
        if name in ("wrapped-id", "wrapped-same-id"):
            same = name == "wrapped-same-id"
            genuine = without_declaration(self.sign(
                '<?xml version="1.0" encoding="UTF-8"?>\n' + response(
                    element, message_id, accepted, identifier='xml:id="%s"' % ("data" if same else "signed"),
                    reference="data" if same else "signed")))
            forged = response(element, message_id, error("S999", "forged"), date_time=FORGED_TIME)
            if same:
                return 200, envelope(forged, header="<soapenv:Header>%s</soapenv:Header>" % genuine)
            return 200, envelope(forged + genuine)
        if name == "doctype":
            text = signed(error("S002", "PLACEHOLDER")).replace("PLACEHOLDER", "&secret;")
            declaration = '<!DOCTYPE soapenv:Envelope [\n<!ENTITY secret SYSTEM "file://%s">\n]>\n' % (
                scenario.get("entity_file", "/etc/hostname"))
            head, rest = text.split("?>", 1)
            return 200, head + "?>\n" + declaration + rest.lstrip()
        return 500, SOAP_FAULT % (SOAP, "Server", "unknown test scenario " + name)


class FiscalServer(https_peer.RecordingServer):

    def __init__(self, arguments, context):
        self.arguments = arguments
        super().__init__(arguments.folder, context, FiscalHandler)

    def scenario(self):
        try:
            with open(os.path.join(self.folder, "scenario"), encoding="utf-8") as source:
                return json.load(source)
        except (OSError, ValueError):
            return {"name": "success"}

    def reply_to(self, message_id):
        """The reply recorded for the request with that MessageID, or None."""
        try:
            with open(self.log_path, encoding="utf-8") as log:
                for line in log:
                    entry = json.loads(line)
                    if entry.get("message_id") == message_id and entry.get("status") == 200 and entry.get("reply"):
                        return entry["reply"]
        except (OSError, ValueError):
            pass
        return None

    def signer(self, foreign):
        if foreign:
            return self.arguments.foreign_key, self.arguments.foreign_cert
        return self.arguments.signing_key, self.arguments.signing_cert


def main():
    parser = https_peer.base_arguments("local fiscal-verification service for tests")
    parser.add_argument("--signing-key", required=True)
    parser.add_argument("--signing-cert", required=True)
    parser.add_argument("--foreign-key", required=True)
    parser.add_argument("--foreign-cert", required=True)
    parser.add_argument("--company-key", default="")
    arguments = parser.parse_args()
    https_peer.serve(arguments, FiscalHandler, lambda context: FiscalServer(arguments, context))


if __name__ == "__main__":
    main()
