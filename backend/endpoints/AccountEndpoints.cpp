#include "backend/endpoints/AccountEndpoints.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/Endpoints.h"
#include "backend/Log.h"
#include "backend/SqlStatement.h"
#include "backend/endpoints/StatusPage.h"
#include "engine/crypto/Crypto.h"

namespace backend {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// A value longer than kAccountFieldMax is refused whole (the longest real one is a 20-character
// name in UTF-8); the whole form is capped by the server before it gets here.
std::optional<AccountForm> ParseAccountForm(std::string_view body, std::string& error) {
    AccountForm form;
    size_t fields = 0;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        if (++fields > kAccountFieldsMax) {
            error = "the form has too many fields";
            return std::nullopt;
        }
        size_t eq = pair.find('=');
        std::string name = DecodeComponent(pair.substr(0, eq));
        std::string value =
            eq == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(eq + 1));
        if (name.size() > kAccountFieldMax || value.size() > kAccountFieldMax) {
            error = "\"" + name.substr(0, 32) + "\" is too long";
            return std::nullopt;
        }
        form.emplace(std::move(name), std::move(value));
    }
    return form;
}

bool IsAccountName(const std::string& name) {
    static const std::regex pattern("^[a-zA-Z0-9_]{6,16}$");
    return std::regex_match(name, pattern);
}

bool IsAccountPassword(const std::string& password) {
    static const std::regex pattern("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
    return std::regex_match(password, pattern);
}

namespace {

// UTF-8 code points; empty when the text is not valid UTF-8.
std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return {};
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            if ((n >> 6) != 2) return {};
            c = (c << 6) | (n & 0x3F);
        }
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

bool IsCardName(std::string_view name) {
    std::u32string cps = CodePoints(name);
    if (cps.size() < 2 || cps.size() > 20) return false;
    for (char32_t c : cps)
        if (!((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xF900 && c <= 0xFA2D) || c == 0xB7 || c == U's'))
            return false;
    return true;
}

bool IsCardNumber(const std::string& id) {
    static const std::regex pattern(
        "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}[0-9Xx]$|"
        "^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{2}$");
    return std::regex_match(id, pattern);
}

namespace {

using framework::JObject;
using framework::JObjectPtr;

// The "code" of an account answer; 0 is success, every other value comes with a "msg".
enum Code : int {
    kOk = 0,
    kBadForm = 1,
    kBadName = 2,
    kBadPassword = 3,
    kNameTaken = 4,
    kWrongCredentials = 5,
    kBadToken = 6,
    kBadCard = 7,
    kStorage = 500,
};

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Live tokens kept per account; a new login beyond it ends the oldest session.
constexpr int kTokensPerAccount = 20;

using Form = AccountForm;

std::string Value(const Form& form, std::string_view name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

std::string RandomBytes(int count) {
    std::string out(static_cast<size_t>(count), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1)
        throw std::runtime_error("RAND_bytes failed");
    return out;
}

std::string PasswordHash(const std::string& password, const std::string& salt, int iterations) {
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

// Tokens are kept as their SHA-256 (hexadecimal), so the database alone opens no session.
std::string TokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

// An account as the endpoints need it.
struct Account {
    std::int64_t id = 0;
    std::string openId, username, salt, hash;
    int iterations = 0;
    bool bound = false;
};

std::optional<Account> ReadAccount(Stmt& q) {
    if (!q.Row()) return std::nullopt;
    Account a;
    a.id = sqlite3_column_int64(q.s, 0);
    a.openId = q.Column(1);
    a.username = q.Column(2);
    a.salt = q.Column(3);
    a.hash = q.Column(4);
    a.iterations = sqlite3_column_int(q.s, 5);
    a.bound = sqlite3_column_type(q.s, 6) != SQLITE_NULL;
    return a;
}

constexpr const char* kAccountColumns =
    "SELECT id, open_id, username, salt, hash, iterations, bound FROM accounts ";

// Inside a write: a new session token for the account, with the expired ones of every account and
// this account's oldest beyond kTokensPerAccount removed.
bool IssueToken(sqlite3* db, std::int64_t accountId, std::int64_t now, std::int64_t lifetime,
                std::string& token, std::string& error) {
    token = engine::Crypto::RandomHex(32);
    Stmt prune(db, "DELETE FROM account_tokens WHERE expires <= ?");
    if (!prune.Int(1, now).Run(db, error)) return false;
    Stmt insert(db, "INSERT INTO account_tokens(token_hash, account_id, created, expires) VALUES(?,?,?,?)");
    if (!insert.Text(1, TokenHash(token)).Int(2, accountId).Int(3, now).Int(4, now + lifetime).Run(db, error))
        return false;
    Stmt cap(db,
             "DELETE FROM account_tokens WHERE account_id = ?1 AND rowid NOT IN "
             "(SELECT rowid FROM account_tokens WHERE account_id = ?1 ORDER BY created DESC, rowid DESC "
             "LIMIT ?2)");
    return cap.Int(1, accountId).Int(2, kTokensPerAccount).Run(db, error);
}

std::string OpenId() {
    return "zn-" + engine::Crypto::RandomHex(12);
}

void Answer(httplib::Response& response, int code, const std::string& msg, JObjectPtr data = nullptr) {
    auto o = std::make_shared<JObject>();
    o->Add("code", static_cast<std::int64_t>(code));
    if (code != kOk) o->Add("msg", msg);
    if (data) o->SetToken("data", data);
    if (code == kStorage) response.status = 503;
    response.set_content(o->ToString(), "application/json");
}

// What a successful login answers: never the password, only a new token.
JObjectPtr LoginData(const Account& a, const std::string& token) {
    auto d = std::make_shared<JObject>();
    if (!a.username.empty()) d->Add("username", a.username);
    d->Add("open_id", a.openId);
    d->Add("token", token);
    d->Add("id_card", a.bound);
    return d;
}

// The form of a request, or the refusal already answered.
std::optional<Form> ReadForm(const httplib::Request& request, httplib::Response& response,
                             std::initializer_list<const char*> required) {
    std::string error;
    auto form = ParseAccountForm(request.body, error);
    if (!form) {
        Answer(response, kBadForm, error);
        return std::nullopt;
    }
    for (const char* name : required) {
        if (Value(*form, name).empty()) {
            Answer(response, kBadForm, std::string("\"") + name + "\" is missing");
            return std::nullopt;
        }
    }
    return form;
}

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           HtmlEscape(title) +
           "</title>\n<style>body{font-family:system-ui,sans-serif;margin:2em;max-width:40em;line-height:1.5}"
           "</style>\n</head>\n<body>\n<h1>" +
           HtmlEscape(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

void Html(httplib::Response& response, const std::string& text) {
    response.set_content(text, "text/html; charset=utf-8");
}

}  // namespace

// The account service ("/ucenter/user/…" form posts answered {"code", "msg", "data"}) and the pages
// the game opens. Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, tokens only as their
// SHA-256, a real-name binding only as a flag: nothing here can give a password, a token or a card
// number back, and none of these forms reaches the request log with its body.
void RegisterAccounts(Router& router, Services& services) {
    const auto omit = Router::BodyLog::Omit;
    router.Post(
        "/ucenter/user/register_with_username",
        [&services](const httplib::Request& request, httplib::Response& response) {
            auto form = ReadForm(request, response, {"username", "pwd"});
            if (!form) return;
            const std::string name = Value(*form, "username"), pwd = Value(*form, "pwd");
            if (!IsAccountName(name))
                return Answer(response, kBadName, "The user name is 6 to 16 letters, digits or underscores.");
            if (!IsAccountPassword(pwd))
                return Answer(response, kBadPassword,
                              "The password is 6 to 16 letters, digits or the signs + = - _ . , < > ?");
            const std::int64_t now = services.now();
            const Settings settings = services.settings.Current(services.faults, now);
            Account account;
            account.username = name;
            account.openId = OpenId();
            account.salt = RandomBytes(kSaltBytes);
            account.iterations = settings.passwordIterations;
            // Hashed before the write: the writer thread never waits for the slow hash.
            account.hash = PasswordHash(pwd, account.salt, account.iterations);
            bool taken = false;
            std::string token, error;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string& err) {
                    Stmt exists(db, "SELECT 1 FROM accounts WHERE username = ?");
                    if (exists.Text(1, name).Row()) {
                        taken = true;
                        return true;
                    }
                    Stmt insert(
                        db,
                        "INSERT INTO accounts(open_id, username, salt, hash, iterations, app_id, device, "
                        "created) VALUES(?,?,?,?,?,?,?,?)");
                    insert.Text(1, account.openId).Text(2, name).Blob(3, account.salt).Blob(4, account.hash);
                    insert.Int(5, account.iterations)
                        .Text(6, Value(*form, "appid"))
                        .Text(7, Value(*form, "device"));
                    if (!insert.Int(8, now).Run(db, err)) return false;
                    account.id = sqlite3_last_insert_rowid(db);
                    return IssueToken(db, account.id, now, settings.tokenSeconds, token, err);
                },
                error);
            if (!ok) return Answer(response, kStorage, "Storage failed: " + error);
            if (taken)
                return Answer(response, kNameTaken, "The user name \"" + name + "\" is already taken.");
            Answer(response, kOk, {}, LoginData(account, token));
        },
        omit);

    router.Post(
        "/ucenter/user/login_with_username",
        [&services](const httplib::Request& request, httplib::Response& response) {
            auto form = ReadForm(request, response, {"username", "pwd"});
            if (!form) return;
            const std::string name = Value(*form, "username"), pwd = Value(*form, "pwd");
            const std::int64_t now = services.now();
            const Settings settings = services.settings.Current(services.faults, now);
            std::optional<Account> account;
            services.store.Read([&](sqlite3* db) {
                Stmt q(db, (std::string(kAccountColumns) + "WHERE username = ? AND visitor = 0").c_str());
                account = ReadAccount(q.Text(1, name));
            });
            // An unknown name costs the same hash as a known one, so timing tells neither apart.
            static const std::string unknownSalt(kSaltBytes, '\x5a');
            const std::string hash = account ? PasswordHash(pwd, account->salt, account->iterations)
                                             : PasswordHash(pwd, unknownSalt, settings.passwordIterations);
            const bool match = account && account->hash.size() == hash.size() &&
                               CRYPTO_memcmp(account->hash.data(), hash.data(), hash.size()) == 0;
            if (!match) return Answer(response, kWrongCredentials, "Wrong user name or password.");
            std::string token, error;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string& err) {
                    return IssueToken(db, account->id, now, settings.tokenSeconds, token, err);
                },
                error);
            if (!ok) return Answer(response, kStorage, "Storage failed: " + error);
            Answer(response, kOk, {}, LoginData(*account, token));
        },
        omit);

    router.Post(
        "/ucenter/user/login_with_visitor",
        [&services](const httplib::Request& request, httplib::Response& response) {
            auto form = ReadForm(request, response, {"device"});
            if (!form) return;
            const std::string appId = Value(*form, "appid"), device = Value(*form, "device");
            const std::int64_t now = services.now();
            const Settings settings = services.settings.Current(services.faults, now);
            std::optional<Account> account;
            std::string token, error;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string& err) {
                    Stmt q(db,
                           (std::string(kAccountColumns) + "WHERE visitor = 1 AND app_id = ? AND device = ?")
                               .c_str());
                    account = ReadAccount(q.Text(1, appId).Text(2, device));
                    if (!account) {
                        account.emplace();
                        account->openId = OpenId();
                        Stmt insert(db,
                                    "INSERT INTO accounts(open_id, app_id, device, visitor, created) "
                                    "VALUES(?,?,?,1,?)");
                        if (!insert.Text(1, account->openId)
                                 .Text(2, appId)
                                 .Text(3, device)
                                 .Int(4, now)
                                 .Run(db, err))
                            return false;
                        account->id = sqlite3_last_insert_rowid(db);
                    }
                    return IssueToken(db, account->id, now, settings.tokenSeconds, token, err);
                },
                error);
            if (!ok) return Answer(response, kStorage, "Storage failed: " + error);
            Answer(response, kOk, {}, LoginData(*account, token));
        },
        omit);

    router.Post(
        "/ucenter/user/bind_card",
        [&services](const httplib::Request& request, httplib::Response& response) {
            auto form = ReadForm(request, response, {"token", "cardname", "cardid"});
            if (!form) return;
            if (!IsCardName(Value(*form, "cardname")))
                return Answer(response, kBadCard, "The name does not look like a real name.");
            if (!IsCardNumber(Value(*form, "cardid")))
                return Answer(response, kBadCard, "The identity-card number is not valid.");
            const std::string tokenHash = TokenHash(Value(*form, "token"));
            const std::int64_t now = services.now();
            bool known = false;
            std::string error;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string& err) {
                    Stmt mark(
                        db,
                        "UPDATE accounts SET bound = coalesce(bound, ?1) WHERE id = "
                        "(SELECT account_id FROM account_tokens WHERE token_hash = ?2 AND expires > ?1)");
                    if (!mark.Int(1, now).Text(2, tokenHash).Run(db, err)) return false;
                    known = sqlite3_changes(db) == 1;
                    return true;
                },
                error);
            if (!ok) return Answer(response, kStorage, "Storage failed: " + error);
            if (!known) return Answer(response, kBadToken, "The session has expired; please log in again.");
            auto data = std::make_shared<JObject>();
            data->Add("id_card", true);
            Answer(response, kOk, {}, data);
        },
        omit);

    router.Get("/ucenter/user/license.html", [](const httplib::Request&, httplib::Response& response) {
        Html(response,
             Page("User agreement",
                  "<p>Hangar Merge accounts on this development service are for testing the game. "
                  "An account holds a user name, a salted hash of its password and whether its "
                  "real name was confirmed; nothing else about you is kept.</p>\n"
                  "<p>Play fair, keep your password to yourself, and mind your playing time.</p>\n"));
    });
    router.Get("/ucenter/user/privacy.html", [](const httplib::Request&, httplib::Response& response) {
        Html(response, Page("Privacy",
                            "<p>The service keeps your user name, a salted hash of your password, the device "
                            "a visitor account belongs to, and the time your real name was confirmed. It "
                            "never keeps your password, your identity-card number or your session token in "
                            "clear.</p>\n"));
    });
    router.Get("/ucenter/user/reset_password.html", [](const httplib::Request&, httplib::Response& response) {
        Html(response, Page("Reset password",
                            "<p>The development service cannot reset passwords: register a new account in "
                            "the game, or ask the operator to remove the old one.</p>\n"));
    });
    // The user centre: ?data={"appid", "device", "openid", "token", "username", "redirect"}; only the
    // user name is shown, escaped.
    router.Get("/user/my.html", [](const httplib::Request& request, httplib::Response& response) {
        auto data = JObject::OptParse(request.get_param_value("data"), nullptr);
        const std::string name = data ? (*data)["username"]->GetString().value_or("") : std::string();
        std::string body = name.empty() ? "<p>You are playing with a visitor account.</p>\n"
                                        : "<p>Signed in as <strong>" + HtmlEscape(name) + "</strong>.</p>\n";
        body +=
            "<p><a href=\"/ucenter/user/license.html\">User agreement</a> · "
            "<a href=\"/ucenter/user/privacy.html\">Privacy</a></p>\n";
        Html(response, Page("Your account", body));
    });
}

}  // namespace backend
