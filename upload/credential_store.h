// Where the Augment API key is kept between sessions: a file only its owner can read, in the
// application's configuration folder. Tests put a store of their own in its place.
#pragma once

#include <QString>

class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or empty.
    virtual QString Read() = 0;
    virtual bool Write(const QString& secret) = 0;
    virtual void Remove() = 0;
};

class FileCredentialStore : public CredentialStore
{
public:
    explicit FileCredentialStore(const QString& path);

    QString Read() override;
    // Writes the file with owner-only permissions; false when it cannot be written.
    bool Write(const QString& secret) override;
    void Remove() override;

    QString Path() const { return path_; }

private:
    QString path_;
};

// The store of the Augment API key; the file store unless a test has set another.
CredentialStore* AugmentCredentials();
// Puts a store in place (not owned); null goes back to the file store.
void SetAugmentCredentials(CredentialStore* store);
