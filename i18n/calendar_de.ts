<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AccountFormDialog</name>
    <message>
        <source>Zoho Calendar</source>
        <translation>Zoho Calendar</translation>
    </message>
    <message>
        <source>Use your Zoho password, or an app-specific password if 2FA is enabled. Generate one at Zoho Account &gt; Security &gt; App Passwords.</source>
        <translation>Verwenden Sie Ihr Zoho-Passwort oder, bei aktivierter Zwei-Faktor-Authentifizierung, ein App-spezifisches Passwort. Erstellen Sie es unter Zoho Account &gt; Security &gt; App Passwords.</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>iCloud</translation>
    </message>
    <message>
        <source>iCloud requires an app-specific password. Generate one at %1 &gt; Sign-In and Security &gt; App-Specific Passwords.</source>
        <translation>iCloud erfordert ein App-spezifisches Passwort. Erstellen Sie es unter %1 &gt; Anmeldung und Sicherheit &gt; App-spezifische Passwörter.</translation>
    </message>
    <message>
        <source>CalDAV</source>
        <translation>CalDAV</translation>
    </message>
    <message>
        <source>Google Calendar</source>
        <translation>Google Kalender</translation>
    </message>
    <message>
        <source>Microsoft Outlook</source>
        <translation>Microsoft Outlook</translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Webcal Subscription</source>
        <translation>Webcal-Abonnement</translation>
    </message>
    <message>
        <source>Manual only</source>
        <translation>Nur manuell</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>Alle 5 Minuten</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>Alle 15 Minuten</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Alle 30 Minuten</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Stündlich</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>Alle 4 Stunden</translation>
    </message>
    <message>
        <source>Once a day</source>
        <translation>Einmal täglich</translation>
    </message>
    <message numerus="yes">
        <source>Every %n minute(s)</source>
        <translation>
            <numerusform>Jede Minute</numerusform>
            <numerusform>Alle %n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Konto bearbeiten</translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation>Anbieter:</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Kontoname</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>(unchanged, type to replace)</source>
        <translation>(unverändert, zum Ersetzen eingeben)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>App password</source>
        <translation>App-Passwort</translation>
    </message>
    <message>
        <source>Allow unencrypted connection (http)</source>
        <translation>Unverschlüsselte Verbindung erlauben (http)</translation>
    </message>
    <message>
        <source>This server does not use encryption. Untick to refuse sending your password over plain http.</source>
        <translation>Dieser Server verwendet keine Verschlüsselung. Deaktivieren Sie die Option, damit Ihr Passwort nicht über unverschlüsseltes http gesendet wird.</translation>
    </message>
    <message>
        <source>Sync interval</source>
        <translation>Synchronisierungsintervall</translation>
    </message>
    <message>
        <source>The password is stored in your platform&apos;s secure credential store, not in the app&apos;s database.</source>
        <translation>Das Passwort wird im sicheren Anmeldedatenspeicher des Systems gespeichert, nicht in der Datenbank der App.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Missing field</source>
        <translation>Fehlendes Feld</translation>
    </message>
    <message>
        <source>Account name is required.</source>
        <translation>Der Kontoname ist erforderlich.</translation>
    </message>
    <message>
        <source>Server URL and username are required.</source>
        <translation>Server-URL und Benutzername sind erforderlich.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>Das Konto konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Passwort nicht gespeichert</translation>
    </message>
    <message>
        <source>(reading the system keyring…)</source>
        <translation>(Schlüsselbund des Systems wird gelesen …)</translation>
    </message>
    <message>
        <source>(the system keyring is locked; type to replace)</source>
        <translation>(der Schlüsselbund des Systems ist gesperrt; zum Ersetzen eingeben)</translation>
    </message>
    <message>
        <source>(the system keyring did not answer; type to replace)</source>
        <translation>(der Schlüsselbund des Systems hat nicht geantwortet; zum Ersetzen eingeben)</translation>
    </message>
    <message>
        <source>(no system keyring is available to keep it)</source>
        <translation>(kein Schlüsselbund des Systems verfügbar, um es aufzubewahren)</translation>
    </message>
    <message>
        <source>Invalid server URL</source>
        <translation>Ungültige Server-URL</translation>
    </message>
    <message>
        <source>Enter the server&apos;s address with its host name, such as https://dav.example.com/dav/.</source>
        <translation>Geben Sie die Adresse des Servers mit seinem Hostnamen ein, zum Beispiel https://dav.example.com/dav/.</translation>
    </message>
    <message>
        <source>Account removed</source>
        <translation>Konto entfernt</translation>
    </message>
    <message>
        <source>This account was removed while the form was open. Nothing was saved.</source>
        <translation>Dieses Konto wurde entfernt, während das Formular geöffnet war. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Some calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Einige Kalender dieses Kontos liegen auf %1, nicht auf dem eingegebenen Server. Ihr Passwort wird auch dorthin gesendet. Fortfahren?</translation>
    </message>
    <message>
        <source>Nothing was sent to %1.</source>
        <translation>An %1 wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>%1 The account was not changed.</source>
        <translation>%1 Das Konto wurde nicht geändert.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>server URL</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>calendar home</source>
        <translation>Kalenderordner</translation>
    </message>
    <message>
        <source>principal address</source>
        <translation>Principal-Adresse</translation>
    </message>
    <message>
        <source>sync interval</source>
        <translation>Synchronisierungsintervall</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>sync setting</source>
        <translation>Synchronisierungseinstellung</translation>
    </message>
    <message>
        <source>state</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>trusted certificate</source>
        <translation>vertrauenswürdiges Zertifikat</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>An anderer Stelle geändert</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Während dieses Formular geöffnet war, wurde %1 dieses Kontos an anderer Stelle geändert (durch eine Synchronisierung oder ein anderes Gerät). Ihre Änderungen darüber speichern?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows what was changed elsewhere.</source>
        <translation>Es wurde nichts gespeichert. Das Formular zeigt jetzt, was an anderer Stelle geändert wurde.</translation>
    </message>
    <message>
        <source>While this form was open, this account&apos;s username or stored password changed elsewhere, so the stored password is not sent to the new server. Type the password for the new server to save. The account was not changed.</source>
        <translation>Während dieses Formular geöffnet war, wurden der Benutzername oder das gespeicherte Passwort dieses Kontos an anderer Stelle geändert; daher wird das gespeicherte Passwort nicht an den neuen Server gesendet. Geben Sie zum Speichern das Passwort für den neuen Server ein. Das Konto wurde nicht geändert.</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). The password you typed is for %2 on %3, as this form shows. Save that address with your password? No keeps the address changed elsewhere and does not store your password.</source>
        <translation>Während dieses Formular geöffnet war, wurde %1 dieses Kontos an anderer Stelle geändert (durch eine Synchronisierung oder ein anderes Gerät). Das eingegebene Passwort gilt für %2 auf %3, wie dieses Formular es zeigt. Diese Adresse mit Ihrem Passwort speichern? „Nein“ behält die an anderer Stelle geänderte Adresse und speichert Ihr Passwort nicht.</translation>
    </message>
</context>
<context>
    <name>AccountState</name>
    <message>
        <source>Password missing</source>
        <translation>Passwort fehlt</translation>
    </message>
    <message>
        <source>Sign in required</source>
        <translation>Anmeldung erforderlich</translation>
    </message>
    <message>
        <source>Confirm connection</source>
        <translation>Verbindung bestätigen</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Auf einem anderen Gerät entfernt</translation>
    </message>
</context>
<context>
    <name>AgendaEventRow</name>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>until</source>
        <comment>above the end time of an event that began the day before</comment>
        <translation>bis</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>on one line: &quot;until&quot; (%1) and the end time (%2) of an event that began the day before</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>AgendaListWidget</name>
    <message>
        <source>No upcoming events</source>
        <translation>Keine anstehenden Termine</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Filter „%1“ bearbeiten…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Filter aus Termin erstellen…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Als unerledigt markieren</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Aufgabe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>„%1“ löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
</context>
<context>
    <name>AgendaTaskRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
</context>
<context>
    <name>AllDayStrip</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n weiterer</numerusform>
            <numerusform>+%n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>ganztägig</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Failed to initialize the database.

Data directory: %1

Please check file permissions and try again.</source>
        <translation>Die Datenbank konnte nicht initialisiert werden.

Datenordner: %1

Bitte prüfen Sie die Dateiberechtigungen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The calendar could not open its database.</source>
        <translation>Der Kalender konnte seine Datenbank nicht öffnen.</translation>
    </message>
    <message>
        <source>The file calendar.db in %1 is not a calendar database.

Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.</source>
        <translation>Die Datei calendar.db in %1 ist keine Kalenderdatenbank.

Verschieben Sie sie oder setzen Sie CALENDAR_DATA_DIR auf einen anderen Ordner, und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is damaged.

Restore calendar.db from a backup, or move it away to start with an empty calendar.</source>
        <translation>Die Kalenderdatenbank in %1 ist beschädigt.

Stellen Sie calendar.db aus einer Sicherung wieder her, oder verschieben Sie die Datei, um mit einem leeren Kalender zu beginnen.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is locked by another program.

Close the other program and start again.</source>
        <translation>Die Kalenderdatenbank in %1 ist von einem anderen Programm gesperrt.

Beenden Sie das andere Programm und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The calendar database in %1 was written by a newer version of Velmora Calendar.

Install the newer version to open it.</source>
        <translation>Die Kalenderdatenbank in %1 wurde von einer neueren Version von Velmora Calendar geschrieben.

Installieren Sie die neuere Version, um sie zu öffnen.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is read-only, so nothing you enter could be saved.

Make the folder and calendar.db writable for your user and start again.</source>
        <translation>Die Kalenderdatenbank in %1 ist schreibgeschützt; nichts, was Sie eingeben, könnte gespeichert werden.

Machen Sie den Ordner und calendar.db für Ihren Benutzer beschreibbar und starten Sie erneut.</translation>
    </message>
    <message>
        <source>The data folder %1 does not exist and could not be created.

Check CALENDAR_DATA_DIR and the rights on the folders above it.</source>
        <translation>Der Datenordner %1 existiert nicht und konnte nicht angelegt werden.

Prüfen Sie CALENDAR_DATA_DIR und die Rechte der übergeordneten Ordner.</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and none is set (DISPLAY, WAYLAND_DISPLAY).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>Der Kalender braucht eine Anzeige für sein Fenster, und es ist keine gesetzt (DISPLAY, WAYLAND_DISPLAY).
Starten Sie ihn in einer Desktop-Sitzung, oder setzen Sie DISPLAY auf einen laufenden X-Server, zum Beispiel einen mit Xvfb gestarteten.</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and the display %1 could not be reached (no X server answers there, or it does not let this user in).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>Der Kalender braucht eine Anzeige für sein Fenster, und die Anzeige %1 war nicht erreichbar (dort antwortet kein X-Server, oder er lässt diesen Benutzer nicht zu).
Starten Sie ihn aus einer Desktop-Sitzung, oder setzen Sie DISPLAY auf einen laufenden X-Server, zum Beispiel einen mit Xvfb gestarteten.</translation>
    </message>
</context>
<context>
    <name>CalDavAccess</name>
    <message>
        <source>Certificate refused: the server&apos;s certificate was not trusted, so nothing was sent to it.</source>
        <translation>Zertifikat abgelehnt: Dem Zertifikat des Servers wurde nicht vertraut, daher wurde nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>The password could not be stored: no system keyring (Secret Service) is available. Set one up, or start it, and save again.</source>
        <translation>Das Passwort konnte nicht gespeichert werden: Es ist kein Schlüsselbund des Systems (Secret Service) verfügbar. Richten Sie einen ein oder starten Sie ihn, und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring did not answer. Save again once it answers.</source>
        <translation>Das Passwort konnte nicht gespeichert werden: Der Schlüsselbund des Systems hat nicht geantwortet. Speichern Sie erneut, sobald er antwortet.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring refused it (it may be locked). Unlock it and save again.</source>
        <translation>Das Passwort konnte nicht gespeichert werden: Der Schlüsselbund des Systems hat es abgelehnt (er ist vielleicht gesperrt). Entsperren Sie ihn, und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>The account no longer exists.</source>
        <translation>Das Konto existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The account changed while its password was read, so nothing was sent to the server. Try again.</source>
        <translation>Das Konto wurde geändert, während sein Passwort gelesen wurde, daher wurde nichts an den Server gesendet. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring did not answer. Try again once it answers.</source>
        <translation>Das Passwort konnte nicht gelesen werden: Der Schlüsselbund des Systems hat nicht geantwortet. Versuchen Sie es erneut, sobald er antwortet.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring is locked. Unlock it and try again.</source>
        <translation>Das Passwort konnte nicht gelesen werden: Der Schlüsselbund des Systems ist gesperrt. Entsperren Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The password could not be read: no system keyring (Secret Service) is available. Set one up, or start it, and enter the password again.</source>
        <translation>Das Passwort konnte nicht gelesen werden: Es ist kein Schlüsselbund des Systems (Secret Service) verfügbar. Richten Sie einen ein oder starten Sie ihn, und geben Sie das Passwort erneut ein.</translation>
    </message>
</context>
<context>
    <name>CalDavCertificateDialog</name>
    <message>
        <source>Untrusted certificate</source>
        <translation>Nicht vertrauenswürdiges Zertifikat</translation>
    </message>
    <message>
        <source>Trust this certificate?</source>
        <translation>Diesem Zertifikat vertrauen?</translation>
    </message>
    <message>
        <source>%1:%2 presented a TLS certificate that doesn&apos;t chain to a trusted root. Review it before trusting it, anyone with this fingerprint can impersonate the server.</source>
        <translation>%1:%2 hat ein TLS-Zertifikat vorgelegt, das nicht auf eine vertrauenswürdige Stammzertifizierungsstelle zurückgeht. Prüfen Sie es, bevor Sie ihm vertrauen: Wer diesen Fingerabdruck besitzt, kann sich als der Server ausgeben.</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation>Aussteller</translation>
    </message>
    <message>
        <source>Valid from</source>
        <translation>Gültig ab</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>Gültig bis</translation>
    </message>
    <message>
        <source>Name matches host</source>
        <translation>Name passt zum Server</translation>
    </message>
    <message>
        <source>No, issued for another name</source>
        <translation>Nein, für einen anderen Namen ausgestellt</translation>
    </message>
    <message>
        <source>Yes, issued for %1</source>
        <translation>Ja, für %1 ausgestellt</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Only trust this certificate if you control the server and recognize the fingerprint. Trusting a malicious certificate gives attackers full access to your calendar data.</source>
        <translation>Vertrauen Sie diesem Zertifikat nur, wenn Sie den Server betreiben und den Fingerabdruck kennen. Ein bösartiges Zertifikat gibt Angreifern vollen Zugriff auf Ihre Kalenderdaten.</translation>
    </message>
    <message>
        <source>Trust certificate</source>
        <translation>Zertifikat vertrauen</translation>
    </message>
</context>
<context>
    <name>CalDavClient</name>
    <message>
        <source>Only http:// and https:// addresses can be used.</source>
        <translation>Nur http://- und https://-Adressen können verwendet werden.</translation>
    </message>
    <message>
        <source>Plain http:// would send your password unencrypted. Use an https:// address.</source>
        <translation>Unverschlüsseltes http:// würde Ihr Passwort im Klartext senden. Verwenden Sie eine https://-Adresse.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is larger than %1 MB.</source>
        <translation>Die Antwort des Servers ist größer als %1 MB.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server sent an unusable ETag.</source>
        <translation>Der Server hat ein unbrauchbares ETag gesendet.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>Der Server hat seine Antwort nicht innerhalb von %n Sekunde abgeschlossen.</numerusform>
            <numerusform>Der Server hat seine Antwort nicht innerhalb von %n Sekunden abgeschlossen.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be decompressed.</source>
        <translation>Die Antwort des Servers konnte nicht entpackt werden.</translation>
    </message>
    <message>
        <source>Nothing was sent to %1: the account&apos;s password goes only to its own server.</source>
        <translation>An %1 wurde nichts gesendet: Das Passwort des Kontos geht nur an dessen eigenen Server.</translation>
    </message>
</context>
<context>
    <name>CalDavConnectionDialog</name>
    <message>
        <source>Add CalDAV Server</source>
        <translation>CalDAV-Server hinzufügen</translation>
    </message>
    <message>
        <source>Connect to a CalDAV server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho, ...). Enter the server URL or your account URL, discovery will find your calendars from there.</source>
        <translation>Verbinden Sie sich mit einem CalDAV-Server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho …). Geben Sie die Server- oder Konto-URL ein; die Suche findet Ihre Kalender von dort aus.</translation>
    </message>
    <message>
        <source>Your username or email</source>
        <translation>Ihr Benutzername oder Ihre E-Mail-Adresse</translation>
    </message>
    <message>
        <source>e.g. Work Nextcloud</source>
        <translation>z. B. Nextcloud Arbeit</translation>
    </message>
    <message>
        <source>&amp;Server URL:</source>
        <translation>&amp;Server-URL:</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>&amp;Account name:</source>
        <translation>&amp;Kontoname:</translation>
    </message>
    <message>
        <source>Discover Calendars</source>
        <translation>Kalender suchen</translation>
    </message>
    <message>
        <source>Add Calendars</source>
        <translation>Kalender hinzufügen</translation>
    </message>
    <message>
        <source>Enter the server URL and your username first.</source>
        <translation>Geben Sie zuerst die Server-URL und Ihren Benutzernamen ein.</translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation>Unverschlüsselte Verbindung</translation>
    </message>
    <message>
        <source>This server does not use encryption. Your password and calendar data would travel over the network readable by anyone on the way. Connect anyway?</source>
        <translation>Dieser Server verwendet keine Verschlüsselung. Ihr Passwort und Ihre Kalenderdaten wären unterwegs für jeden lesbar. Trotzdem verbinden?</translation>
    </message>
    <message>
        <source>Connection cancelled. Use an https:// address.</source>
        <translation>Verbindung abgebrochen. Verwenden Sie eine https://-Adresse.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt …</translation>
    </message>
    <message numerus="yes">
        <source>Found %n calendar(s). Pick which to add.</source>
        <translation>
            <numerusform>%n Kalender gefunden. Wählen Sie, welche hinzugefügt werden.</numerusform>
            <numerusform>%n Kalender gefunden. Wählen Sie, welche hinzugefügt werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Certificate trusted. Retrying…</source>
        <translation>Zertifikat vertraut. Neuer Versuch …</translation>
    </message>
    <message>
        <source>Connection cancelled, certificate not trusted.</source>
        <translation>Verbindung abgebrochen, Zertifikat nicht vertraut.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Discover first</source>
        <translation>Zuerst suchen</translation>
    </message>
    <message>
        <source>Click &quot;Discover Calendars&quot; before saving.</source>
        <translation>Klicken Sie vor dem Speichern auf „Kalender suchen“.</translation>
    </message>
    <message>
        <source>Pick at least one</source>
        <translation>Mindestens einen auswählen</translation>
    </message>
    <message>
        <source>Select one or more calendars to add.</source>
        <translation>Wählen Sie einen oder mehrere Kalender aus.</translation>
    </message>
    <message>
        <source>Already added</source>
        <translation>Bereits hinzugefügt</translation>
    </message>
    <message>
        <source>This server is already added as &quot;%1&quot;. Its calendars are already available — no need to add it again.</source>
        <translation>Dieser Server ist bereits als „%1“ hinzugefügt. Seine Kalender sind schon verfügbar – Sie müssen ihn nicht erneut hinzufügen.</translation>
    </message>
    <message>
        <source>CalDAV (%1)</source>
        <translation>CalDAV (%1)</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>Das Konto konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>%1 (on %2)</source>
        <translation>%1 (auf %2)</translation>
    </message>
    <message>
        <source>Calendars on another server</source>
        <translation>Kalender auf einem anderen Server</translation>
    </message>
    <message>
        <source>Some of the chosen calendars are on %1, not on the server you entered. Your password will be sent there too. Add them?</source>
        <translation>Einige der gewählten Kalender liegen auf %1, nicht auf dem eingegebenen Server. Ihr Passwort wird auch dorthin gesendet. Hinzufügen?</translation>
    </message>
    <message>
        <source>The calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Die Kalender dieses Kontos liegen auf %1, nicht auf dem eingegebenen Server. Ihr Passwort wird auch dorthin gesendet. Fortfahren?</translation>
    </message>
    <message>
        <source>Storing the password…</source>
        <translation>Passwort wird gespeichert…</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Passwort nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>CalDavDiscovery</name>
    <message>
        <source>Enter a CalDAV URL starting with http:// or https://</source>
        <translation>Geben Sie eine CalDAV-URL ein, die mit http:// oder https:// beginnt</translation>
    </message>
    <message>
        <source>The server rejected the username or password.</source>
        <translation>Der Server hat den Benutzernamen oder das Passwort abgelehnt.</translation>
    </message>
    <message>
        <source>Could not find a CalDAV account on that server. Check the URL.</source>
        <translation>Auf diesem Server wurde kein CalDAV-Konto gefunden. Prüfen Sie die URL.</translation>
    </message>
    <message>
        <source>The server pointed to %1. Try that address instead.</source>
        <translation>Der Server hat auf %1 verwiesen. Versuchen Sie stattdessen diese Adresse.</translation>
    </message>
    <message>
        <source>Could not reach the server: %1</source>
        <translation>Der Server ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>Lost connection during calendar-home-set discovery: %1</source>
        <translation>Verbindung bei der Suche nach dem Kalender-Stammverzeichnis verloren: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during home-set discovery.</source>
        <translation>Der Server hat bei der Suche nach dem Stammverzeichnis HTTP %1 zurückgegeben.</translation>
    </message>
    <message>
        <source>Lost connection during calendar enumeration: %1</source>
        <translation>Verbindung beim Auflisten der Kalender verloren: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during calendar enumeration.</source>
        <translation>Der Server hat beim Auflisten der Kalender HTTP %1 zurückgegeben.</translation>
    </message>
    <message>
        <source>No calendars found at the discovered home set.</source>
        <translation>Im gefundenen Stammverzeichnis wurden keine Kalender gefunden.</translation>
    </message>
    <message>
        <source>Your calendars are on another server, %1, which has not been confirmed for this account.</source>
        <translation>Ihre Kalender liegen auf einem anderen Server, %1, der für dieses Konto nicht bestätigt wurde.</translation>
    </message>
</context>
<context>
    <name>CalDavSyncClient</name>
    <message>
        <source>Network error: %1</source>
        <translation>Netzwerkfehler: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during ctag check</source>
        <translation>Der Server antwortete bei der ctag-Prüfung mit HTTP %1</translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be read.</source>
        <translation>Die Antwort des Servers konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>Der Server antwortete mit HTTP %1</translation>
    </message>
    <message>
        <source>The calendar could not be saved.</source>
        <translation>Der Kalender konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Push error: %1</source>
        <translation>Fehler beim Senden: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 pushing &quot;%2&quot;</source>
        <translation>Der Server antwortete beim Senden von „%2“ mit HTTP %1</translation>
    </message>
    <message>
        <source>Network error during task pull: %1</source>
        <translation>Netzwerkfehler beim Abrufen der Aufgaben: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to your local task list: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>„%1“ wurde in Ihre lokale Aufgabenliste verschoben: Dieser Kalender nimmt keine Aufgaben an. Die Aufgabenunterstützung wurde für ihn ausgeschaltet.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was rejected: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>„%1“ wurde abgelehnt: Dieser Kalender nimmt keine Aufgaben an. Die Aufgabenunterstützung wurde für ihn ausgeschaltet.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not the one trusted for this account, so &quot;%1&quot; was not synced. Review the certificate in Calendar Accounts: choose &quot;Refresh calendars&quot; in the account&apos;s menu.</source>
        <translation>Das Zertifikat des Servers ist nicht das für dieses Konto vertrauenswürdige, daher wurde „%1“ nicht synchronisiert. Prüfen Sie das Zertifikat unter Kalenderkonten: Wählen Sie „Kalender aktualisieren“ im Menü des Kontos.</translation>
    </message>
    <message>
        <source>1 change on the server was replaced by yours</source>
        <translation>1 Änderung auf dem Server wurde durch Ihre ersetzt</translation>
    </message>
    <message>
        <source>%1 changes on the server were replaced by yours</source>
        <translation>%1 Änderungen auf dem Server wurden durch Ihre ersetzt</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the server could not be read; they were left as they were.</source>
        <translation>
            <numerusform>%n Termin auf dem Server konnte nicht gelesen werden; er blieb unverändert.</numerusform>
            <numerusform>%n Termine auf dem Server konnten nicht gelesen werden; sie blieben unverändert.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>„%1“ wurde auf dem Server geändert und daher nicht gelöscht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>„%1“ wurde auf dem Server gelöscht; Ihre Änderungen haben es wiederhergestellt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: %2</source>
        <translation>„%1“ wurde nicht gesendet: %2</translation>
    </message>
    <message>
        <source>The server&apos;s reply nests its elements more than %1 levels deep and was not read.</source>
        <translation>Die Antwort des Servers verschachtelt ihre Elemente tiefer als %1 Ebenen und wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: it changed on the server again during the sync.</source>
        <translation>„%1“ wurde nicht gesendet: Es wurde während der Synchronisierung erneut auf dem Server geändert.</translation>
    </message>
    <message>
        <source>The server says &quot;%1&quot; moved to another host, %2. The move was not followed, so nothing was sent there.</source>
        <translation>Der Server meldet, dass „%1“ auf einen anderen Host umgezogen ist, %2. Dem Umzug wurde nicht gefolgt, daher wurde nichts dorthin gesendet.</translation>
    </message>
</context>
<context>
    <name>CalendarChanges</name>
    <message>
        <source>Deleted &quot;%1&quot;</source>
        <translation>„%1“ gelöscht</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Dauer von „%1“ geändert</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>„%1“ verschoben</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; was changed elsewhere since, so it stays as it is.</source>
        <translation>Rückgängig machen nicht möglich: „%1“ wurde inzwischen anderswo geändert und bleibt deshalb, wie es ist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a read-only calendar: its events can&apos;t be changed or deleted here.</source>
        <translation>„%1“ ist ein schreibgeschützter Kalender: Seine Termine können hier nicht geändert oder gelöscht werden.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: the calendar of &quot;%1&quot; was removed, so it stays as it is.</source>
        <translation>Rückgängig nicht möglich: Der Kalender von &quot;%1&quot; wurde entfernt, daher bleibt es, wie es ist.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; could not be stored, so it stays as it is.</source>
        <translation>Rückgängig nicht möglich: &quot;%1&quot; konnte nicht gespeichert werden, daher bleibt es, wie es ist.</translation>
    </message>
</context>
<context>
    <name>CalendarCheckList</name>
    <message>
        <source>%1 (hidden)</source>
        <translation>%1 (ausgeblendet)</translation>
    </message>
</context>
<context>
    <name>CalendarFormDialog</name>
    <message>
        <source>Add Calendar</source>
        <translation>Kalender hinzufügen</translation>
    </message>
    <message>
        <source>Add Calendar to %1</source>
        <translation>Kalender zu %1 hinzufügen</translation>
    </message>
    <message>
        <source>Edit Calendar</source>
        <translation>Kalender bearbeiten</translation>
    </message>
    <message>
        <source>Create a calendar stored on this device.</source>
        <translation>Erstellen Sie einen Kalender, der auf diesem Gerät gespeichert wird.</translation>
    </message>
    <message>
        <source>Create a new calendar on the CalDAV server. The server must allow MKCALENDAR for your user; if it refuses, the calendar will not be created.</source>
        <translation>Erstellen Sie einen neuen Kalender auf dem CalDAV-Server. Der Server muss MKCALENDAR für Ihren Benutzer erlauben; lehnt er ab, wird der Kalender nicht erstellt.</translation>
    </message>
    <message>
        <source>e.g. Personal, Work, Family</source>
        <translation>z. B. Privat, Arbeit, Familie</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Farbe:</translation>
    </message>
    <message>
        <source>Allow tasks on this calendar</source>
        <translation>Aufgaben in diesem Kalender erlauben</translation>
    </message>
    <message>
        <source>Store tasks here even if the server doesn&apos;t advertise task support. Enable only if your provider (such as Fastmail) accepts tasks.</source>
        <translation>Aufgaben hier speichern, auch wenn der Server keine Aufgabenunterstützung angibt. Nur aktivieren, wenn Ihr Anbieter (z. B. Fastmail) Aufgaben annimmt.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Name erforderlich</translation>
    </message>
    <message>
        <source>Please enter a name for the calendar.</source>
        <translation>Bitte geben Sie einen Namen für den Kalender ein.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not create the local account row.</source>
        <translation>Das lokale Konto konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Could not save the calendar.</source>
        <translation>Der Kalender konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Passwort fehlt</translation>
    </message>
    <message>
        <source>No saved password for this account. Edit the account first to re-enter your credentials.</source>
        <translation>Für dieses Konto ist kein Passwort gespeichert. Bearbeiten Sie zuerst das Konto, um Ihre Anmeldedaten erneut einzugeben.</translation>
    </message>
    <message>
        <source>Creating calendar on server…</source>
        <translation>Kalender wird auf dem Server erstellt…</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Netzwerkfehler: %1</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). Your account may not have permission to create calendars on this server.</source>
        <translation>Der Server hat abgelehnt (HTTP %1). Ihr Konto darf auf diesem Server möglicherweise keine Kalender erstellen.</translation>
    </message>
    <message>
        <source>Server returned success but the new calendar isn&apos;t reachable. This server may not support MKCALENDAR.</source>
        <translation>Der Server hat Erfolg gemeldet, aber der neue Kalender ist nicht erreichbar. Dieser Server unterstützt MKCALENDAR möglicherweise nicht.</translation>
    </message>
    <message>
        <source>Created on server, but couldn&apos;t save locally. Run sync to recover.</source>
        <translation>Auf dem Server erstellt, aber lokal nicht gespeichert. Synchronisiere, um das zu beheben.</translation>
    </message>
    <message>
        <source>Account missing</source>
        <translation>Konto fehlt</translation>
    </message>
    <message>
        <source>Could not find the parent account.</source>
        <translation>Das zugehörige Konto wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Saving changes to server…</source>
        <translation>Änderungen werden auf dem Server gespeichert…</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). You may not have permission to rename or recolour this calendar.</source>
        <translation>Der Server hat abgelehnt (HTTP %1). Sie dürfen diesen Kalender möglicherweise nicht umbenennen oder umfärben.</translation>
    </message>
    <message>
        <source>Saved on server, but couldn&apos;t update locally.</source>
        <translation>Auf dem Server gespeichert, aber lokal nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Checking whether this calendar accepts tasks…</source>
        <translation>Es wird geprüft, ob dieser Kalender Aufgaben annimmt…</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify task support: %1</source>
        <translation>Aufgabenunterstützung konnte nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>This calendar does not accept tasks (server returned HTTP %1).</source>
        <translation>Dieser Kalender nimmt keine Aufgaben an (Server antwortete mit HTTP %1).</translation>
    </message>
    <message>
        <source>Pick a calendar color</source>
        <translation>Kalenderfarbe wählen</translation>
    </message>
    <message>
        <source>Reading the password from the system keyring…</source>
        <translation>Passwort wird aus dem Schlüsselbund des Systems gelesen …</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>task setting</source>
        <translation>Aufgabeneinstellung</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>An anderer Stelle geändert</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this calendar changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Während dieses Formular geöffnet war, wurde %1 dieses Kalenders an anderer Stelle geändert (durch eine Synchronisierung oder ein anderes Gerät). Ihre Änderungen darüber speichern?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows the calendar as it is stored.</source>
        <translation>Es wurde nichts gespeichert. Das Formular zeigt jetzt den Kalender, wie er gespeichert ist.</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find an event or run a command — today, goto, view, new, resync…</source>
        <translation>Termin suchen oder Befehl ausführen — today, goto, view, new, resync…</translation>
    </message>
    <message>
        <source>today</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Snap the calendar to today</source>
        <translation>Kalender auf heute setzen</translation>
    </message>
    <message>
        <source>goto YYYY-MM-DD</source>
        <translation>goto JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>Jump to a specific date in Day view</source>
        <translation>Zu einem bestimmten Datum in der Tagesansicht springen</translation>
    </message>
    <message>
        <source>view &lt;mode|name&gt;</source>
        <translation>view &lt;Modus|Name&gt;</translation>
    </message>
    <message>
        <source>Switch view mode (day/week/grid/month/year) or active calendar group</source>
        <translation>Ansicht (day/week/grid/month/year) oder aktive Kalendergruppe wechseln</translation>
    </message>
    <message>
        <source>new &lt;event description&gt;</source>
        <translation>new &lt;Terminbeschreibung&gt;</translation>
    </message>
    <message>
        <source>Quick-add an event using the NL parser</source>
        <translation>Termin per Schnelleingabe in natürlicher Sprache anlegen</translation>
    </message>
    <message>
        <source>resync</source>
        <translation>resync</translation>
    </message>
    <message>
        <source>Pull + push every CalDAV calendar</source>
        <translation>Alle CalDAV-Kalender abrufen und hochladen</translation>
    </message>
    <message>
        <source>notifytest</source>
        <translation>notifytest</translation>
    </message>
    <message>
        <source>Fire a test tray notification (verifies the pipeline)</source>
        <translation>Testbenachrichtigung auslösen (prüft die Zustellung)</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Switch to Day view</source>
        <translation>Zur Tagesansicht wechseln</translation>
    </message>
    <message>
        <source>week</source>
        <translation>week</translation>
    </message>
    <message>
        <source>Switch to Week view (locale-bracketed 7 days)</source>
        <translation>Zur Wochenansicht wechseln (7 Tage je nach Gebietsschema)</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Switch to Days view (sliding window)</source>
        <translation>Zur Tageansicht wechseln (gleitendes Fenster)</translation>
    </message>
    <message>
        <source>grid</source>
        <translation>grid</translation>
    </message>
    <message>
        <source>Switch to Grid view</source>
        <translation>Zur Rasteransicht wechseln</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>Switch to Month view</source>
        <translation>Zur Monatsansicht wechseln</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>Switch to Year view</source>
        <translation>Zur Jahresansicht wechseln</translation>
    </message>
    <message>
        <source>3day</source>
        <translation>3day</translation>
    </message>
    <message>
        <source>Days view, 3-day sliding window</source>
        <translation>Tageansicht, gleitendes Fenster von 3 Tagen</translation>
    </message>
    <message>
        <source>5day</source>
        <translation>5day</translation>
    </message>
    <message>
        <source>Days view, 5-day sliding window</source>
        <translation>Tageansicht, gleitendes Fenster von 5 Tagen</translation>
    </message>
    <message>
        <source>10day</source>
        <translation>10day</translation>
    </message>
    <message>
        <source>Days view, 10-day medium-term horizon</source>
        <translation>Tageansicht, mittelfristiger Horizont von 10 Tagen</translation>
    </message>
    <message>
        <source>14day</source>
        <translation>14day</translation>
    </message>
    <message>
        <source>Days view, 14-day fortnight horizon</source>
        <translation>Tageansicht, Horizont von 14 Tagen</translation>
    </message>
    <message>
        <source>%1   —   %2</source>
        <translation>%1   —   %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>ganztägig</translation>
    </message>
    <message>
        <source>Event: %1   —   %2 · %3</source>
        <translation>Termin: %1   —   %2 · %3</translation>
    </message>
</context>
<context>
    <name>DateTimePicker</name>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 hr %2 min</source>
        <translation>%1 Std. %2 Min.</translation>
    </message>
</context>
<context>
    <name>DetachedAgendaWindow</name>
    <message>
        <source>Agenda — Velmora Calendar</source>
        <translation>Agenda — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedRemindersWindow</name>
    <message>
        <source>Reminders — Velmora Calendar</source>
        <translation>Erinnerungen — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedTasksWindow</name>
    <message>
        <source>Tasks — Velmora Calendar</source>
        <translation>Aufgaben — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>EventActions</name>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Filter „%1“ bearbeiten…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Filter aus Termin erstellen…</translation>
    </message>
    <message>
        <source>Delete event?</source>
        <translation>Termin löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can undo with %2.</source>
        <translation>„%1“ löschen? Sie können dies mit %2 rückgängig machen.</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Can&apos;t delete event</source>
        <translation>Termin kann nicht gelöscht werden</translation>
    </message>
</context>
<context>
    <name>EventDetailsPopover</name>
    <message>
        <source>Unknown calendar</source>
        <translation>Unbekannter Kalender</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the change — see log.</source>
        <translation>Die Änderung konnte nicht gespeichert werden – siehe Protokoll.</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Aufgabe ohne Titel)</translation>
    </message>
    <message>
        <source>Linked task:</source>
        <translation>Verknüpfte Aufgabe:</translation>
    </message>
    <message>
        <source>Organizer: %1</source>
        <translation>Organisator: %1</translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation>%1 (Kopie)</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
</context>
<context>
    <name>EventFormDialog</name>
    <message>
        <source>Edit Event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>From template…</source>
        <translation>Aus Vorlage…</translation>
    </message>
    <message>
        <source>Update the details below and save to apply.</source>
        <translation>Ändern Sie die Angaben unten und speichern Sie, um sie zu übernehmen.</translation>
    </message>
    <message>
        <source>Fill in the basics. Start time and calendar are required.</source>
        <translation>Füllen Sie das Wichtigste aus. Beginn und Kalender sind erforderlich.</translation>
    </message>
    <message>
        <source>Lunch with Maren, sprint planning…</source>
        <translation>Mittagessen mit Maren, Sprintplanung…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Kalenderfarbe verwenden</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Beginn</translation>
    </message>
    <message>
        <source>&amp;Ends</source>
        <translation>&amp;Ende</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>&amp;Repeats</source>
        <translation>&amp;Wiederholung</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Erinnerung hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Erin&amp;nerungen</translation>
    </message>
    <message>
        <source>Address, room, or video link</source>
        <translation>Adresse, Raum oder Videolink</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Ort</translation>
    </message>
    <message>
        <source>Notes, agenda, links…</source>
        <translation>Notizen, Tagesordnung, Links…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notizen</translation>
    </message>
    <message>
        <source>+ Add attendee</source>
        <translation>+ Teilnehmer hinzufügen</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Termin erstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Inheriting calendar color (%1). Click to override.</source>
        <translation>Kalenderfarbe (%1). Zum Überschreiben klicken.</translation>
    </message>
    <message>
        <source>Custom color (%1). Click to change.</source>
        <translation>Eigene Farbe (%1). Zum Ändern klicken.</translation>
    </message>
    <message>
        <source>Event color</source>
        <translation>Terminfarbe</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Keine Wiederholung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>No templates</source>
        <translation>Keine Vorlagen</translation>
    </message>
    <message>
        <source>You haven&apos;t created any event templates yet. Open Tools → Manage Templates to create one.</source>
        <translation>Sie haben noch keine Terminvorlagen erstellt. Öffnen Sie Extras → Vorlagen verwalten, um eine zu erstellen.</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Titel erforderlich</translation>
    </message>
    <message>
        <source>Please enter a title for the event.</source>
        <translation>Bitte geben Sie einen Titel für den Termin ein.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Erstellen Sie zuerst einen Kalender.</translation>
    </message>
    <message>
        <source>End before start</source>
        <translation>Ende vor Beginn</translation>
    </message>
    <message>
        <source>The end time is earlier than the start time.</source>
        <translation>Das Ende liegt vor dem Beginn.</translation>
    </message>
    <message>
        <source>Edited &quot;%1&quot;</source>
        <translation>„%1“ bearbeitet</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>„%1“ erstellt</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the event.</source>
        <translation>Der Termin konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Only the beginning of these long notes is shown; they are kept whole.</source>
        <translation>Nur der Anfang dieser langen Notizen wird angezeigt; sie bleiben vollständig erhalten.</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alles anzeigen</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Datum oder Uhrzeit nicht verstanden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>„%1“ lässt sich nicht als Datum oder Uhrzeit lesen. Es wurde nichts gespeichert; geben Sie es so ein, wie das Feld es anzeigt.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will start at %3.</source>
        <translation>%1 gibt es am %2 nicht: Die Uhr überspringt diese Zeit. Der Termin beginnt um %3.</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will end at %3.</source>
        <translation>%1 gibt es am %2 nicht: Die Uhr überspringt diese Zeit. Der Termin endet um %3.</translation>
    </message>
</context>
<context>
    <name>EventTimeChange</name>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>„%1“ verschoben</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Dauer von „%1“ geändert</translation>
    </message>
    <message>
        <source>Can&apos;t change event</source>
        <translation>Termin kann nicht geändert werden</translation>
    </message>
</context>
<context>
    <name>FilterFormDialog</name>
    <message>
        <source>Pattern Match</source>
        <translation>Textmuster</translation>
    </message>
    <message>
        <source>Time-Based</source>
        <translation>Zeitbasiert</translation>
    </message>
    <message>
        <source>Specific Event</source>
        <translation>Bestimmter Termin</translation>
    </message>
    <message>
        <source>All-Day Events</source>
        <translation>Ganztägige Termine</translation>
    </message>
    <message>
        <source>Filter events matching text patterns</source>
        <translation>Filtert Termine, die bestimmte Texte enthalten</translation>
    </message>
    <message>
        <source>Filter events at specific times</source>
        <translation>Filtert Termine zu bestimmten Uhrzeiten</translation>
    </message>
    <message>
        <source>Filter a specific recurring event</source>
        <translation>Filtert einen bestimmten Serientermin</translation>
    </message>
    <message>
        <source>Filter all-day events</source>
        <translation>Filtert ganztägige Termine</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Edit Filter</source>
        <translation>Filter bearbeiten</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>Filter hinzufügen</translation>
    </message>
    <message>
        <source>Edit filter</source>
        <translation>Filter bearbeiten</translation>
    </message>
    <message>
        <source>New filter</source>
        <translation>Neuer Filter</translation>
    </message>
    <message>
        <source>Filters hide or dim events that match — they don&apos;t delete anything, and you can toggle the whole set off from the filters pill in the status bar.</source>
        <translation>Filter blenden passende Termine aus oder zeigen sie abgeschwächt – sie löschen nichts, und über die Filteranzeige in der Statusleiste lassen sich alle auf einmal ausschalten.</translation>
    </message>
    <message>
        <source>Hide standups, Dim birthdays…</source>
        <translation>Standups ausblenden, Geburtstage abschwächen…</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>This filter was made elsewhere; its conditions are kept as they are.</source>
        <translation>Dieser Filter wurde anderswo angelegt; seine Bedingungen bleiben unverändert.</translation>
    </message>
    <message>
        <source>Hide completely</source>
        <translation>Ganz ausblenden</translation>
    </message>
    <message>
        <source>Dim (still visible, faded)</source>
        <translation>Abschwächen (sichtbar, aber blass)</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Aktion</translation>
    </message>
    <message>
        <source>Suppress reminders for matched events</source>
        <translation>Erinnerungen für passende Termine unterdrücken</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Apply to calendars</source>
        <translation>Auf Kalender anwenden</translation>
    </message>
    <message>
        <source>Leave empty to apply to every calendar.</source>
        <translation>Leer lassen, um ihn auf alle Kalender anzuwenden.</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Create filter</source>
        <translation>Filter anlegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Title contains</source>
        <translation>Titel enthält</translation>
    </message>
    <message>
        <source>e.g. standup, lunch, 1:1 — comma separated</source>
        <translation>z. B. Standup, Mittagessen, 1:1 – durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Exact start time</source>
        <translation>Genaue Startzeit</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Days of week (empty = every day)</source>
        <translation>Wochentage (leer = jeden Tag)</translation>
    </message>
    <message>
        <source>Recurring events only</source>
        <translation>Nur Serientermine</translation>
    </message>
    <message>
        <source>Filtering this specific event:</source>
        <translation>Gefiltert wird dieser Termin:</translation>
    </message>
    <message>
        <source>(Right-click an event and choose &quot;Create Filter from Event&quot; to create a specific-event filter.)</source>
        <translation>(Klicken Sie mit der rechten Maustaste auf einen Termin und wählen Sie „Filter aus Termin erstellen“, um einen Filter für einen bestimmten Termin anzulegen.)</translation>
    </message>
    <message>
        <source>Matches every all-day event in the selected calendars.</source>
        <translation>Trifft auf alle ganztägigen Termine der gewählten Kalender zu.</translation>
    </message>
    <message>
        <source>Only recurring all-day events</source>
        <translation>Nur ganztägige Serientermine</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Termin ohne Titel)</translation>
    </message>
    <message>
        <source>(Event no longer exists)</source>
        <translation>(Termin existiert nicht mehr)</translation>
    </message>
    <message>
        <source>No events in the next 30 days to preview against.</source>
        <translation>In den nächsten 30 Tagen gibt es keine Termine für eine Vorschau.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>ausblenden</translation>
    </message>
    <message>
        <source>dim</source>
        <translation>abschwächen</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>Would %1 %2 of %3 events in the next 30 days.</source>
        <translation>Würde %2 von %3 Terminen der nächsten 30 Tage %1.</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>z. B. %1</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Name erforderlich</translation>
    </message>
    <message>
        <source>Please enter a name for the filter.</source>
        <translation>Bitte geben Sie einen Namen für den Filter ein.</translation>
    </message>
    <message>
        <source>No patterns</source>
        <translation>Keine Muster</translation>
    </message>
    <message>
        <source>Add at least one phrase to &quot;Title contains&quot;.</source>
        <translation>Fügen Sie unter „Titel enthält“ mindestens einen Begriff hinzu.</translation>
    </message>
    <message>
        <source>No event selected</source>
        <translation>Kein Termin ausgewählt</translation>
    </message>
    <message>
        <source>Specific-event filters need to be created from an event&apos;s right-click menu — that&apos;s how the rule learns which event to match.</source>
        <translation>Filter für bestimmte Termine werden über das Kontextmenü eines Termins angelegt – so erfährt die Regel, auf welchen Termin sie zutrifft.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the filter.</source>
        <translation>Der Filter konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Bedingungen</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Kalender</translation>
    </message>
</context>
<context>
    <name>FormPatch</name>
    <message>
        <source>While this form was open, these fields were also changed elsewhere (by a sync or in another window): %1.

Yes: save what you entered over them.
No: keep what is stored now for them; your other changes are saved.
Cancel: go back to the form.</source>
        <translation>Während dieses Formular geöffnet war, wurden diese Felder auch an anderer Stelle geändert (durch eine Synchronisierung oder in einem anderen Fenster): %1.

Ja: Ihre Eingaben darüber speichern.
Nein: für diese Felder das jetzt Gespeicherte behalten; Ihre übrigen Änderungen werden gespeichert.
Abbrechen: zurück zum Formular.</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>An anderer Stelle geändert</translation>
    </message>
</context>
<context>
    <name>Google::AuthService</name>
    <message>
        <source>Google OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Die Google-OAuth-Zugangsdaten sind in diesem Build nicht konfiguriert. Siehe .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Google sign-in callback: %1</source>
        <translation>Für die Rückmeldung der Google-Anmeldung konnte kein lokaler Port geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Google sign-in.</source>
        <translation>Der Systembrowser für die Google-Anmeldung konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Google denied the sign-in: %1</source>
        <translation>Google hat die Anmeldung abgelehnt: %1</translation>
    </message>
    <message>
        <source>Google did not return an authorization code.</source>
        <translation>Google hat keinen Autorisierungscode zurückgegeben.</translation>
    </message>
    <message>
        <source>Google did not return an access token.</source>
        <translation>Google hat kein Zugriffstoken zurückgegeben.</translation>
    </message>
    <message>
        <source>Google did not return a refresh token. Try removing the app from your Google Account permissions and signing in again.</source>
        <translation>Google hat kein Aktualisierungstoken zurückgegeben. Entfernen Sie die App aus den Berechtigungen Ihres Google-Kontos und melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Google OAuth credentials are not configured.</source>
        <translation>Die Google-OAuth-Zugangsdaten sind nicht konfiguriert.</translation>
    </message>
    <message>
        <source>Google&apos;s response had no access_token.</source>
        <translation>Die Antwort von Google enthielt kein access_token.</translation>
    </message>
</context>
<context>
    <name>Google::CalendarClient</name>
    <message>
        <source>No Google access token available.</source>
        <translation>Kein Google-Zugriffstoken verfügbar.</translation>
    </message>
    <message>
        <source>Google rejected calendarList.list (HTTP %1): %2</source>
        <translation>Google hat calendarList.list abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google rejected events.list (HTTP %1): %2</source>
        <translation>Google hat events.list abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>Die Terminliste von Google endete nicht; sie wurde abgebrochen.</translation>
    </message>
    <message>
        <source>No Google access token.</source>
        <translation>Kein Google-Zugriffstoken.</translation>
    </message>
    <message>
        <source>Google rejected events.insert: %1</source>
        <translation>Google hat events.insert abgelehnt: %1</translation>
    </message>
    <message>
        <source>Google rejected events.update: %1</source>
        <translation>Google hat events.update abgelehnt: %1</translation>
    </message>
    <message>
        <source>Google rejected events.delete: %1</source>
        <translation>Google hat events.delete abgelehnt: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the event back from Google.</source>
        <translation>Der Termin konnte nicht von Google zurückgelesen werden.</translation>
    </message>
    <message>
        <source>This event has no guest list to respond to.</source>
        <translation>Dieser Termin hat keine Gästeliste, auf die geantwortet werden kann.</translation>
    </message>
    <message>
        <source>You aren&apos;t on this event&apos;s guest list.</source>
        <translation>Sie stehen nicht auf der Gästeliste dieses Termins.</translation>
    </message>
    <message>
        <source>Google refused the response (HTTP %1).</source>
        <translation>Google hat die Antwort abgelehnt (HTTP %1).</translation>
    </message>
    <message>
        <source>Google could not read the event (HTTP %1): %2</source>
        <translation>Google konnte den Termin nicht lesen (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google has no occurrence of this series at that time.</source>
        <translation>Google hat zu diesem Zeitpunkt kein Vorkommen dieser Serie.</translation>
    </message>
    <message>
        <source>Google&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>Die Kalenderliste von Google nahm kein Ende; sie wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>Google::SyncClient</name>
    <message>
        <source>No saved Google credentials. Sign in again.</source>
        <translation>Keine gespeicherten Google-Anmeldedaten. Melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Google token refresh failed: %1</source>
        <translation>Das Google-Token konnte nicht erneuert werden: %1</translation>
    </message>
</context>
<context>
    <name>HolidayPickerDialog</name>
    <message>
        <source>Holiday Calendars</source>
        <translation>Feiertagskalender</translation>
    </message>
    <message>
        <source>Subscribe to a country&apos;s public holidays. Feeds are read-only and update automatically. All subscriptions land under the shared &quot;Calendar Subscriptions&quot; account.</source>
        <translation>Abonnieren Sie die gesetzlichen Feiertage eines Landes. Die Feeds sind schreibgeschützt und werden automatisch aktualisiert. Alle Abonnements liegen im gemeinsamen Konto „Calendar Subscriptions“.</translation>
    </message>
    <message>
        <source>Search by country or region…</source>
        <translation>Nach Land oder Region suchen …</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>Subscribed</source>
        <translation>Abonniert</translation>
    </message>
    <message>
        <source>Subscribe to %1</source>
        <translation>%1 abonnieren</translation>
    </message>
    <message>
        <source>No holiday feeds match &quot;%1&quot;.</source>
        <translation>Kein Feiertags-Feed passt zu „%1“.</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Bereits abonniert</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Sie haben „%1“ bereits abonniert.</translation>
    </message>
    <message>
        <source>%1 Holidays</source>
        <translation>Feiertage %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>Abonnieren fehlgeschlagen</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the holiday calendar. Try again.</source>
        <translation>Der Feiertagskalender konnte nicht angelegt werden. Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>IcsImport</name>
    <message>
        <source>The import of %1 stopped after %2 of %3 events</source>
        <translation>Der Import von %1 wurde nach %2 von %3 Terminen abgebrochen</translation>
    </message>
</context>
<context>
    <name>IcsImportDialog</name>
    <message>
        <source>Import events</source>
        <translation>Termine importieren</translation>
    </message>
    <message>
        <source>Import 1 event from &quot;%1&quot; into:</source>
        <translation>1 Termin aus „%1“ importieren in:</translation>
    </message>
    <message>
        <source>Import %1 events from &quot;%2&quot; into:</source>
        <translation>%1 Termine aus „%2“ importieren in:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
</context>
<context>
    <name>IcsImportQueue</name>
    <message>
        <source>Couldn&apos;t open file</source>
        <translation>Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Couldn&apos;t open &quot;%1&quot; for reading.</source>
        <translation>„%1“ konnte nicht zum Lesen geöffnet werden.</translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>Nichts zu importieren</translation>
    </message>
    <message>
        <source>No events found in &quot;%1&quot;.</source>
        <translation>Keine Termine in „%1“ gefunden.</translation>
    </message>
    <message>
        <source>No calendars configured</source>
        <translation>Keine Kalender eingerichtet</translation>
    </message>
    <message>
        <source>Add a writable calendar first; then re-import &quot;%1&quot;.</source>
        <translation>Fügen Sie zuerst einen beschreibbaren Kalender hinzu und importieren Sie dann „%1“ erneut.</translation>
    </message>
    <message>
        <source>Updated 1 existing event in %1.</source>
        <translation>1 vorhandener Termin in %1 aktualisiert.</translation>
    </message>
    <message>
        <source>Updated %1 existing events in %2.</source>
        <translation>%1 vorhandene Termine in %2 aktualisiert.</translation>
    </message>
    <message>
        <source>Imported %1 and updated %2 in %3.</source>
        <translation>%1 importiert und %2 aktualisiert in %3.</translation>
    </message>
    <message>
        <source>Imported 1 event into %1.</source>
        <translation>1 Termin in %1 importiert.</translation>
    </message>
    <message>
        <source>Imported %1 events into %2.</source>
        <translation>%1 Termine in %2 importiert.</translation>
    </message>
    <message>
        <source>Damaged file</source>
        <translation>Beschädigte Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged at line %2: none of its events could be read, so nothing was imported.</source>
        <translation>„%1“ ist in Zeile %2 beschädigt: Keiner der Termine konnte gelesen werden, daher wurde nichts importiert.</translation>
    </message>
    <message numerus="yes">
        <source>Importing %Ln event(s) into %1…</source>
        <translation>
            <numerusform>%Ln Termin wird in %1 importiert…</numerusform>
            <numerusform>%Ln Termine werden in %1 importiert…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) could not be saved.</source>
        <translation>
            <numerusform>%Ln Termin konnte nicht gespeichert werden.</numerusform>
            <numerusform>%Ln Termine konnten nicht gespeichert werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; is damaged at line %2: %Ln event(s) could not be read and were left out.</source>
        <translation>
            <numerusform>„%1“ ist in Zeile %2 beschädigt: %Ln Termin konnte nicht gelesen werden und wurde ausgelassen.</numerusform>
            <numerusform>„%1“ ist in Zeile %2 beschädigt: %Ln Termine konnten nicht gelesen werden und wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Es wurde nichts importiert.</translation>
    </message>
    <message numerus="yes">
        <source>The rest of each damaged series was left out too, so that no series is imported in part: %Ln event(s).</source>
        <translation>
            <numerusform>Der Rest jeder beschädigten Serie wurde ebenfalls ausgelassen, damit keine Serie nur teilweise importiert wird: %Ln Termin.</numerusform>
            <numerusform>Der Rest jeder beschädigten Serie wurde ebenfalls ausgelassen, damit keine Serie nur teilweise importiert wird: %Ln Termine.</numerusform>
        </translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(ohne Titel)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; from %2</source>
        <translation>„%1“ ab %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>„%1“</translation>
    </message>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n weitere</numerusform>
            <numerusform>%n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Ausgelassen: %1.</translation>
    </message>
    <message>
        <source>Import notes</source>
        <translation>Hinweise zum Import</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2</source>
        <translation>„%1“ am %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read as this computer&apos;s local time: %3.</source>
        <translation>
            <numerusform>%Ln Termin nennt eine Zeitzone, die „%1“ nicht definiert (%2); seine Zeit wurde als Ortszeit dieses Computers gelesen: %3.</numerusform>
            <numerusform>%Ln Termine nennen eine Zeitzone, die „%1“ nicht definiert (%2); ihre Zeiten wurden als Ortszeit dieses Computers gelesen: %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln existing event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read in that zone as the calendar already defined it: %3.</source>
        <translation>
            <numerusform>%Ln vorhandener Termin nennt eine Zeitzone, die „%1“ nicht definiert (%2); seine Zeit wurde in dieser Zone gelesen, wie der Kalender sie bereits definierte: %3.</numerusform>
            <numerusform>%Ln vorhandene Termine nennen eine Zeitzone, die „%1“ nicht definiert (%2); ihre Zeiten wurden in dieser Zone gelesen, wie der Kalender sie bereits definierte: %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln task(s) in &quot;%1&quot; were not imported: only events are imported.</source>
        <translation>
            <numerusform>%Ln Aufgabe in „%1“ wurde nicht importiert: Es werden nur Termine importiert.</numerusform>
            <numerusform>%Ln Aufgaben in „%1“ wurden nicht importiert: Es werden nur Termine importiert.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InvitationsDialog</name>
    <message>
        <source>Going</source>
        <translation>Nimmt teil</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Vielleicht</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegiert</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Einladungen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No new invitations. You&apos;re all caught up.</source>
        <translation>Keine neuen Einladungen. Sie sind auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Vergangen</translation>
    </message>
    <message>
        <source>Nothing in your history yet.</source>
        <translation>Noch nichts im Verlauf.</translation>
    </message>
    <message>
        <source>Response not sent</source>
        <translation>Antwort nicht gesendet</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Termin ohne Titel)</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (ganztägig)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1, %2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>Eingeladen von %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Zusagen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Absagen</translation>
    </message>
    <message>
        <source>Your answer couldn&apos;t be saved.</source>
        <translation>Ihre Antwort konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>KeyboardHelpDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Inside grids</source>
        <translation>In den Rastern</translation>
    </message>
    <message>
        <source>Single click</source>
        <translation>Einfacher Klick</translation>
    </message>
    <message>
        <source>Select event + open details popover</source>
        <translation>Termin auswählen + Details öffnen</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doppelklick</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Termin bearbeiten</translation>
    </message>
    <message>
        <source>Right-click</source>
        <translation>Rechtsklick</translation>
    </message>
    <message>
        <source>Edit / Delete menu</source>
        <translation>Menü Bearbeiten / Löschen</translation>
    </message>
    <message>
        <source>Drag block</source>
        <translation>Block ziehen</translation>
    </message>
    <message>
        <source>Reschedule (snap to 15 min)</source>
        <translation>Verschieben (15-Minuten-Raster)</translation>
    </message>
    <message>
        <source>Drag bottom edge</source>
        <translation>Unteren Rand ziehen</translation>
    </message>
    <message>
        <source>Resize end time (snap to 15 min)</source>
        <translation>Endzeit ändern (15-Minuten-Raster)</translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation>Strg+Mausrad</translation>
    </message>
    <message>
        <source>Zoom Day / Week timeline</source>
        <translation>Tages-/Wochenzeitleiste zoomen</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation>Tab / Umschalt+Tab</translation>
    </message>
    <message>
        <source>Cycle event selection</source>
        <translation>Terminauswahl durchlaufen</translation>
    </message>
    <message>
        <source>↑ / ↓</source>
        <translation>↑ / ↓</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Open popover for selected event</source>
        <translation>Details des ausgewählten Termins öffnen</translation>
    </message>
    <message>
        <source>Mouse back / forward</source>
        <translation>Maustasten Zurück / Vor</translation>
    </message>
    <message>
        <source>Back / forward through view history</source>
        <translation>Zurück / vor im Ansichtsverlauf</translation>
    </message>
    <message>
        <source>Quick-add (tray + %1 &quot;new&quot;)</source>
        <translation>Schnell hinzufügen (Infobereich + %1 „new“)</translation>
    </message>
    <message>
        <source>Date phrases</source>
        <translation>Datumsangaben</translation>
    </message>
    <message>
        <source>Time phrases</source>
        <translation>Zeitangaben</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Relative date</source>
        <translation>Relatives Datum</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Next / previous (one mode-stride)</source>
        <translation>Weiter / zurück (ein Schritt der Ansicht)</translation>
    </message>
    <message>
        <source>Previous / next week</source>
        <translation>Vorherige / nächste Woche</translation>
    </message>
    <message>
        <source>Next / previous month</source>
        <translation>Nächster / vorheriger Monat</translation>
    </message>
    <message>
        <source>Day / Days / Week / Grid / Month / Year</source>
        <translation>Tag / Tage / Woche / Raster / Monat / Jahr</translation>
    </message>
    <message>
        <source>Days timeline: 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Mehrtageszeitleiste: 3 / 5 / 7 / 10 / 14 Tage</translation>
    </message>
    <message>
        <source>Back / forward through view + date history</source>
        <translation>Zurück / vor im Ansichts- und Datumsverlauf</translation>
    </message>
    <message>
        <source>Activate calendar group 1 – 9</source>
        <translation>Kalendergruppe 1 – 9 aktivieren</translation>
    </message>
    <message>
        <source>Previous / next calendar group</source>
        <translation>Vorherige / nächste Kalendergruppe</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Command palette</source>
        <translation>Befehlspalette</translation>
    </message>
    <message>
        <source>Find events</source>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Toggle empty days in sidebar agenda</source>
        <translation>Leere Tage in der Seitenleisten-Agenda ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show / hide sidebar</source>
        <translation>Seitenleiste ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show / hide tasks pane</source>
        <translation>Aufgabenbereich ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show / hide reminders pane</source>
        <translation>Erinnerungsbereich ein-/ausblenden</translation>
    </message>
    <message>
        <source>Undo (drag/resize/delete)</source>
        <translation>Rückgängig (Ziehen/Größe ändern/Löschen)</translation>
    </message>
    <message>
        <source>This dialog</source>
        <translation>Dieser Dialog</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Kalendergruppen</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>Undid: %1</source>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Import ICS file</source>
        <translation>ICS-Datei importieren</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>iCalendar-Dateien (*.ics);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Developer</source>
        <translation>&amp;Entwickler</translation>
    </message>
    <message numerus="yes">
        <source>Loaded %n sample row(s).</source>
        <translation>
            <numerusform>%n Beispielzeile geladen.</numerusform>
            <numerusform>%n Beispielzeilen geladen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear sample data?</source>
        <translation>Beispieldaten löschen?</translation>
    </message>
    <message>
        <source>Remove the sample calendars, events, and tasks? Your real data is untouched.</source>
        <translation>Die Beispielkalender, -termine und -aufgaben entfernen? Ihre echten Daten bleiben unberührt.</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n sample row(s).</source>
        <translation>
            <numerusform>%n Beispielzeile entfernt.</numerusform>
            <numerusform>%n Beispielzeilen entfernt.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Manage filters</source>
        <translation>Filter verwalten</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need sign-in</source>
        <translation>
            <numerusform>%n Konto muss sich anmelden</numerusform>
            <numerusform>%n Konten müssen sich anmelden</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and sign in.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und sich anzumelden.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need password</source>
        <translation>
            <numerusform>%n Konto braucht ein Passwort</numerusform>
            <numerusform>%n Konten brauchen ein Passwort</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and re-enter the password.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und das Passwort erneut einzugeben.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need attention</source>
        <translation>
            <numerusform>%n Konto braucht Aufmerksamkeit</numerusform>
            <numerusform>%n Konten brauchen Aufmerksamkeit</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and resolve the issues.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und die Probleme zu beheben.</translation>
    </message>
    <message>
        <source>No filters</source>
        <translation>Keine Filter</translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) applied</source>
        <translation>
            <numerusform>%n Filter aktiv</numerusform>
            <numerusform>%n Filter aktiv</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hidden</source>
        <translation>
            <numerusform>%n ausgeblendet</numerusform>
            <numerusform>%n ausgeblendet</numerusform>
        </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Alle Filter deaktivieren</translation>
    </message>
    <message>
        <source>Enable all filters</source>
        <translation>Alle Filter aktivieren</translation>
    </message>
    <message>
        <source>Test notification fired</source>
        <translation>Testbenachrichtigung ausgelöst</translation>
    </message>
    <message>
        <source>Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look stale or out of date.</source>
        <translation>Lädt alle Termine und Aufgaben aller Konten neu und ignoriert gespeicherte Synchronisierungstoken. Nützlich, wenn Einträge veraltet wirken.</translation>
    </message>
    <message>
        <source>Any unsynced local edits will be discarded in favour of the server&apos;s copy. Pending deletions are preserved.</source>
        <translation>Nicht synchronisierte lokale Änderungen werden zugunsten der Serverkopie verworfen. Ausstehende Löschungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Heavy accounts may take a minute or two and use more bandwidth than usual.</source>
        <translation>Große Konten können ein bis zwei Minuten dauern und mehr Bandbreite als üblich verbrauchen.</translation>
    </message>
    <message>
        <source>Force full sync?</source>
        <translation>Vollständige Synchronisierung erzwingen?</translation>
    </message>
    <message>
        <source>Quick-add ignored: no calendars configured.</source>
        <translation>Schnelles Hinzufügen ignoriert: keine Kalender eingerichtet.</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Quick-add refused &quot;%1&quot;: %2</source>
        <translation>Schnell hinzufügen abgelehnt „%1“: %2</translation>
    </message>
    <message>
        <source>Calendar is still running in the system tray. Use File → Quit to exit, or turn off Preferences → Startup → Close to tray.</source>
        <translation>Calendar läuft im Infobereich weiter. Mit Datei → Beenden schließen Sie es, oder schalten Sie Einstellungen → Start → In den Infobereich schließen aus.</translation>
    </message>
    <message>
        <source>No accounts configured</source>
        <translation>Keine Konten eingerichtet</translation>
    </message>
    <message>
        <source>Add a Velmora Calendar account to store calendars on this device, connect Google or Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud).</source>
        <translation>Fügen Sie ein Velmora-Calendar-Konto hinzu, um Kalender auf diesem Gerät zu speichern, verbinden Sie Google oder Microsoft oder einen beliebigen CalDAV-Server (Synology, Nextcloud, Radicale, iCloud).</translation>
    </message>
    <message>
        <source>About Velmora Calendar</source>
        <translation>Über Velmora Calendar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Built with Qt %2.</source>
        <translation>Erstellt mit Qt %2.</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Sample data is loaded only into a calendar that holds nothing of yours.</source>
        <translation>Beispieldaten werden nur in einen Kalender geladen, der noch nichts von Ihnen enthält.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Konto hinzufügen…</translation>
    </message>
    <message>
        <source>Add Filter…</source>
        <translation>Filter hinzufügen…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Filter verwalten…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>A desktop calendar for your events, tasks and reminders. It keeps them on this computer and syncs them with CalDAV servers, calendar feeds and public holidays.</source>
        <translation>Ein Desktop-Kalender für Ihre Termine, Aufgaben und Erinnerungen. Er speichert sie auf diesem Computer und synchronisiert sie mit CalDAV-Servern, Kalender-Feeds und Feiertagen.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) to connect</source>
        <translation>
            <numerusform>%n Konto zu verbinden</numerusform>
            <numerusform>%n Konten zu verbinden</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and connect the accounts of your other devices.</source>
        <translation>Klicken, um Kalenderkonten zu öffnen und die Konten Ihrer anderen Geräte zu verbinden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved to %2, which the current calendar group hides.</source>
        <translation>„%1“ wurde in %2 gespeichert; die aktuelle Kalendergruppe blendet diesen Kalender aus.</translation>
    </message>
</context>
<context>
    <name>ManageFiltersDialog</name>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Specific</source>
        <translation>Bestimmt</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Dim</source>
        <translation>Abschwächen</translation>
    </message>
    <message>
        <source>Manage Filters</source>
        <translation>Filter verwalten</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Toggle the checkbox to enable / disable a filter. Drag a row to change priority (top of the list applies first). Use Edit to change conditions or Delete to remove it.</source>
        <translation>Mit dem Kästchen schalten Sie einen Filter ein oder aus. Ziehen Sie eine Zeile, um die Priorität zu ändern (der oberste Filter gilt zuerst). Mit „Bearbeiten“ ändern Sie die Bedingungen, mit „Löschen“ entfernen Sie ihn.</translation>
    </message>
    <message>
        <source>Add filter…</source>
        <translation>Filter hinzufügen…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>(no filters yet)</source>
        <translation>(noch keine Filter)</translation>
    </message>
    <message>
        <source>Delete filter?</source>
        <translation>Filter löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>„%1“ löschen? Sie können ihn später neu anlegen.</translation>
    </message>
</context>
<context>
    <name>ManageSourcesDialog</name>
    <message>
        <source>CalDAV Server</source>
        <translation>CalDAV-Server</translation>
    </message>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>Show this calendar in views</source>
        <translation>Diesen Kalender in den Ansichten zeigen</translation>
    </message>
    <message>
        <source>%1 · sign in needed</source>
        <translation>%1 · Anmeldung nötig</translation>
    </message>
    <message>
        <source>%1 · password needed</source>
        <translation>%1 · Passwort nötig</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Refresh calendars</source>
        <translation>Kalender aktualisieren</translation>
    </message>
    <message>
        <source>Edit account…</source>
        <translation>Konto bearbeiten…</translation>
    </message>
    <message>
        <source>Add calendar…</source>
        <translation>Kalender hinzufügen…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Remove account…</source>
        <translation>Konto entfernen…</translation>
    </message>
    <message>
        <source>Sign in to sync</source>
        <translation>Zum Synchronisieren anmelden</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Edit calendar…</source>
        <translation>Kalender bearbeiten…</translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation>Als Standard festlegen</translation>
    </message>
    <message>
        <source>Remove calendar…</source>
        <translation>Kalender entfernen…</translation>
    </message>
    <message>
        <source>Calendar Accounts</source>
        <translation>Kalenderkonten</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Konto hinzufügen</translation>
    </message>
    <message>
        <source>Local Calendar…</source>
        <translation>Lokaler Kalender…</translation>
    </message>
    <message>
        <source>CalDAV Server…</source>
        <translation>CalDAV-Server…</translation>
    </message>
    <message>
        <source>Subscription (ICS URL)…</source>
        <translation>Abonnement (ICS-URL)…</translation>
    </message>
    <message>
        <source>Holiday Calendars…</source>
        <translation>Feiertagskalender…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>No accounts yet. Click &quot;Add Account&quot; below to get started.</source>
        <translation>Noch keine Konten. Klicken Sie unten auf „Konto hinzufügen“, um zu beginnen.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Passwort fehlt</translation>
    </message>
    <message>
        <source>No saved password for this account.</source>
        <translation>Für dieses Konto ist kein Passwort gespeichert.</translation>
    </message>
    <message>
        <source>Refresh complete</source>
        <translation>Aktualisierung abgeschlossen</translation>
    </message>
    <message>
        <source>No new calendars found.</source>
        <translation>Keine neuen Kalender gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>Found %n new calendar(s).</source>
        <translation>
            <numerusform>%n neuer Kalender gefunden.</numerusform>
            <numerusform>%n neue Kalender gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>Could not delete on server</source>
        <translation>Löschen auf dem Server fehlgeschlagen</translation>
    </message>
    <message>
        <source>Remove account?</source>
        <translation>Konto entfernen?</translation>
    </message>
    <message numerus="yes">
        <source>Remove &quot;%1&quot; and its %n calendar(s)? Events from this account will be deleted from this device. Server data (if any) is left untouched.</source>
        <translation>
            <numerusform>„%1“ und seinen Kalender entfernen? Termine dieses Kontos werden von diesem Gerät gelöscht. Daten auf dem Server (falls vorhanden) bleiben unverändert.</numerusform>
            <numerusform>„%1“ und seine %n Kalender entfernen? Termine dieses Kontos werden von diesem Gerät gelöscht. Daten auf dem Server (falls vorhanden) bleiben unverändert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora…</source>
        <translation>Velmora…</translation>
    </message>
    <message>
        <source>Velmora account ready</source>
        <translation>Velmora-Konto bereit</translation>
    </message>
    <message>
        <source>You&apos;re signed in to Velmora. Existing local calendars can be upgraded from each calendar&apos;s row.</source>
        <translation>Sie sind bei Velmora angemeldet. Vorhandene lokale Kalender lassen sich in der Zeile des jeweiligen Kalenders umstellen.</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>Anmelden…</translation>
    </message>
    <message>
        <source>Google…</source>
        <translation>Google…</translation>
    </message>
    <message>
        <source>Microsoft…</source>
        <translation>Microsoft…</translation>
    </message>
    <message>
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>Google sign-in failed</source>
        <translation>Google-Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Microsoft</source>
        <translation>Microsoft</translation>
    </message>
    <message>
        <source>Microsoft sign-in failed</source>
        <translation>Microsoft-Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Importing calendars from Google…</source>
        <translation>Kalender werden von Google importiert…</translation>
    </message>
    <message>
        <source>Google import failed</source>
        <translation>Google-Import fehlgeschlagen</translation>
    </message>
    <message>
        <source>Importing calendars from Microsoft…</source>
        <translation>Kalender werden von Microsoft importiert…</translation>
    </message>
    <message>
        <source>Microsoft import failed</source>
        <translation>Microsoft-Import fehlgeschlagen</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>Google reports no calendars on this account.</source>
        <translation>Google meldet für dieses Konto keine Kalender.</translation>
    </message>
    <message>
        <source>Microsoft reports no calendars on this account.</source>
        <translation>Microsoft meldet für dieses Konto keine Kalender.</translation>
    </message>
    <message>
        <source>Microsoft Account</source>
        <translation>Microsoft-Konto</translation>
    </message>
    <message>
        <source>You signed in as %1, but this account belongs to %2.</source>
        <translation>Sie haben sich als %1 angemeldet, aber dieses Konto gehört zu %2.</translation>
    </message>
    <message>
        <source>The system keyring refused to store the sign-in, so nothing was added. Unlock or set up the keyring and try again.</source>
        <translation>Der Systemschlüsselbund hat die Anmeldung nicht gespeichert, daher wurde nichts hinzugefügt. Entsperren oder einrichten Sie den Schlüsselbund und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>The account row this sign-in was bound to no longer exists.</source>
        <translation>Das Konto, zu dem diese Anmeldung gehörte, existiert nicht mehr.</translation>
    </message>
    <message>
        <source>Could not save the Google account row.</source>
        <translation>Das Google-Konto konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Could not save the Microsoft account row.</source>
        <translation>Das Microsoft-Konto konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Preparing to share…</source>
        <translation>Freigabe wird vorbereitet…</translation>
    </message>
    <message>
        <source>Share…</source>
        <translation>Teilen…</translation>
    </message>
    <message>
        <source>Share Calendar</source>
        <translation>Kalender teilen</translation>
    </message>
    <message>
        <source>Sign in to Velmora to share calendars.</source>
        <translation>Melden Sie sich bei Velmora an, um Kalender zu teilen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare calendar</source>
        <translation>Kalender konnte nicht vorbereitet werden</translation>
    </message>
    <message>
        <source>Sharing: %1</source>
        <translation>Freigabe: %1</translation>
    </message>
    <message>
        <source>People you share with see the same events and changes you do. Sharing doesn&apos;t merge calendars; they keep their own calendar list.</source>
        <translation>Personen, mit denen Sie teilen, sehen dieselben Termine und Änderungen wie Sie. Teilen führt keine Kalender zusammen; jeder behält seine eigene Kalenderliste.</translation>
    </message>
    <message>
        <source>Shared with</source>
        <translation>Geteilt mit</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Personen hinzufügen</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Noch mit niemandem geteilt.</translation>
    </message>
    <message>
        <source>Add family members or teammates to your Velmora group first, then come back here to share calendars with them.</source>
        <translation>Fügen Sie zuerst Familienmitglieder oder Teammitglieder zu Ihrer Velmora-Gruppe hinzu und kehren Sie dann hierher zurück, um Kalender mit ihnen zu teilen.</translation>
    </message>
    <message>
        <source>Everyone in your group already has access</source>
        <translation>Alle in Ihrer Gruppe haben bereits Zugriff</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Zugriff entfernen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Couldn&apos;t share calendar</source>
        <translation>Kalender konnte nicht geteilt werden</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove person</source>
        <translation>Person konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>Stop sharing?</source>
        <translation>Teilen beenden?</translation>
    </message>
    <message>
        <source>%1 will no longer see this calendar&apos;s events on any of their devices. Continue?</source>
        <translation>%1 sieht die Termine dieses Kalenders dann auf keinem Gerät mehr. Fortfahren?</translation>
    </message>
    <message>
        <source>%1 · from another device, not connected yet</source>
        <translation>%1 · von einem anderen Gerät, noch nicht verbunden</translation>
    </message>
    <message>
        <source>%1 · removed on another device, holds unsent changes</source>
        <translation>%1 · auf einem anderen Gerät entfernt, enthält nicht gesendete Änderungen</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>Verbinden…</translation>
    </message>
    <message>
        <source>(no server)</source>
        <translation>(kein Server)</translation>
    </message>
    <message>
        <source>(no user name)</source>
        <translation>(kein Benutzername)</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>Konto verbinden</translation>
    </message>
    <message>
        <source>Connect to %1 as %2?</source>
        <translation>Mit %1 als %2 verbinden?</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Answer which Velmora account this device uses before sharing calendars.</source>
        <translation>Geben Sie an, welches Velmora-Konto dieses Gerät verwendet, bevor Sie Kalender freigeben.</translation>
    </message>
    <message>
        <source>Connect to %1 as %2? Your password will also be sent to %3.</source>
        <translation>Mit %1 als %2 verbinden? Ihr Passwort wird auch an %3 gesendet.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: the account&apos;s password could not be read from the system keyring, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>„%1“ wurde nicht gelöscht: Das Passwort des Kontos konnte nicht aus dem Schlüsselbund des Systems gelesen werden, daher wurde nichts an den Server gesendet. Der Kalender bleibt, wie er war.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted on the server: %2.

The calendar still exists on the server and stays here; it keeps syncing.</source>
        <translation>„%1“ konnte auf dem Server nicht gelöscht werden: %2.

Der Kalender besteht auf dem Server weiter und bleibt hier; er wird weiter synchronisiert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: its account changed while the password was read, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>„%1“ wurde nicht gelöscht: Das Konto wurde geändert, während das Passwort gelesen wurde, daher wurde nichts an den Server gesendet. Der Kalender bleibt, wie er war.</translation>
    </message>
    <message>
        <source>%1 · password needed: no system keyring (Secret Service) is available to keep it</source>
        <translation>%1 · Passwort erforderlich: Kein Schlüsselbund des Systems (Secret Service) verfügbar, um es aufzubewahren</translation>
    </message>
</context>
<context>
    <name>ManageTemplatesDialog</name>
    <message>
        <source>Event Templates</source>
        <translation>Terminvorlagen</translation>
    </message>
    <message>
        <source>Templates pre-fill the new-event form. Double-click to edit.</source>
        <translation>Vorlagen füllen das Formular für neue Termine aus. Zum Bearbeiten doppelklicken.</translation>
    </message>
    <message>
        <source>Add…</source>
        <translation>Hinzufügen…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(kein Titel)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Could not save the template.</source>
        <translation>Die Vorlage konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Delete template?</source>
        <translation>Vorlage löschen?</translation>
    </message>
    <message>
        <source>Delete the template &quot;%1&quot;? Events already created from it are unaffected.</source>
        <translation>Die Vorlage „%1“ löschen? Bereits daraus erstellte Termine bleiben unverändert.</translation>
    </message>
    <message>
        <source>No templates yet. Add one to pre-fill the new-event form.</source>
        <translation>Noch keine Vorlagen. Legen Sie eine an, um das Formular für neue Termine vorauszufüllen.</translation>
    </message>
</context>
<context>
    <name>ManageViewsDialog</name>
    <message>
        <source>Manage Calendar Groups</source>
        <translation>Kalendergruppen verwalten</translation>
    </message>
    <message>
        <source>Calendar Groups</source>
        <translation>Kalendergruppen</translation>
    </message>
    <message>
        <source>Drag a row to change the order groups appear in the picker. Use Edit to change which calendars a group includes, or Delete to remove a group.</source>
        <translation>Ziehen Sie eine Zeile, um die Reihenfolge der Gruppen in der Auswahl zu ändern. Mit „Bearbeiten“ legen Sie fest, welche Kalender eine Gruppe enthält, mit „Löschen“ entfernen Sie eine Gruppe.</translation>
    </message>
    <message>
        <source>Add group…</source>
        <translation>Gruppe hinzufügen…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>(no groups yet)</source>
        <translation>(noch keine Gruppen)</translation>
    </message>
    <message>
        <source>Built-in group</source>
        <translation>Eingebaute Gruppe</translation>
    </message>
    <message>
        <source>&quot;All Calendars&quot; is the fallback group. It can be renamed but not deleted.</source>
        <translation>„Alle Kalender“ ist die Ausweichgruppe. Sie kann umbenannt, aber nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>Gruppe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>„%1“ löschen? Sie können sie später neu anlegen.</translation>
    </message>
</context>
<context>
    <name>Microsoft::AuthService</name>
    <message>
        <source>Microsoft OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Die Microsoft-OAuth-Zugangsdaten sind in diesem Build nicht konfiguriert. Siehe .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Microsoft sign-in callback: %1</source>
        <translation>Für die Rückmeldung der Microsoft-Anmeldung konnte kein lokaler Port geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Microsoft sign-in.</source>
        <translation>Der Systembrowser für die Microsoft-Anmeldung konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Microsoft denied the sign-in: %1</source>
        <translation>Microsoft hat die Anmeldung abgelehnt: %1</translation>
    </message>
    <message>
        <source>Microsoft did not return an authorization code.</source>
        <translation>Microsoft hat keinen Autorisierungscode zurückgegeben.</translation>
    </message>
    <message>
        <source>Microsoft did not return an access token.</source>
        <translation>Microsoft hat kein Zugriffstoken zurückgegeben.</translation>
    </message>
    <message>
        <source>Microsoft did not return a refresh token. Verify offline_access is in the scopes configured for this app.</source>
        <translation>Microsoft hat kein Aktualisierungstoken zurückgegeben. Prüfen Sie, ob offline_access zu den für diese App konfigurierten Bereichen gehört.</translation>
    </message>
    <message>
        <source>Microsoft OAuth credentials are not configured.</source>
        <translation>Die Microsoft-OAuth-Zugangsdaten sind nicht konfiguriert.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s response had no access_token.</source>
        <translation>Die Antwort von Microsoft enthielt kein access_token.</translation>
    </message>
</context>
<context>
    <name>Microsoft::CalendarClient</name>
    <message>
        <source>No Microsoft access token available.</source>
        <translation>Kein Microsoft-Zugriffstoken verfügbar.</translation>
    </message>
    <message>
        <source>Microsoft rejected /me/calendars (HTTP %1): %2</source>
        <translation>Microsoft hat /me/calendars abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft rejected events list (HTTP %1): %2</source>
        <translation>Microsoft hat die Terminliste abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft sent a page link to another server; the listing was stopped.</source>
        <translation>Microsoft hat einen Seitenlink zu einem anderen Server gesendet; die Liste wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>Die Terminliste von Microsoft endete nicht; sie wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Microsoft rejected the occurrences of a series (HTTP %1): %2</source>
        <translation>Microsoft hat die Vorkommen einer Serie abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>No Microsoft access token.</source>
        <translation>Kein Microsoft-Zugriffstoken.</translation>
    </message>
    <message>
        <source>Microsoft rejected events.insert: %1</source>
        <translation>Microsoft hat events.insert abgelehnt: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.update: %1</source>
        <translation>Microsoft hat events.update abgelehnt: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.delete: %1</source>
        <translation>Microsoft hat events.delete abgelehnt: %1</translation>
    </message>
    <message>
        <source>Microsoft refused the response (HTTP %1).</source>
        <translation>Microsoft hat die Antwort abgelehnt (HTTP %1).</translation>
    </message>
    <message>
        <source>Microsoft could not read the event (HTTP %1): %2</source>
        <translation>Microsoft konnte den Termin nicht lesen (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft has no occurrence of this series at that time.</source>
        <translation>Microsoft hat zu diesem Zeitpunkt kein Vorkommen dieser Serie.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>Die Kalenderliste von Microsoft nahm kein Ende; sie wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>Microsoft::SyncClient</name>
    <message>
        <source>No saved Microsoft credentials. Sign in again.</source>
        <translation>Keine gespeicherten Microsoft-Anmeldedaten. Melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Microsoft token refresh failed: %1</source>
        <translation>Das Microsoft-Token konnte nicht erneuert werden: %1</translation>
    </message>
    <message>
        <source>Microsoft accounts can&apos;t take back a response. Accept, decline, or answer tentatively instead.</source>
        <translation>Bei Microsoft-Konten lässt sich eine Antwort nicht zurücknehmen. Sagen Sie zu, ab oder antworten Sie mit Vielleicht.</translation>
    </message>
    <message>
        <source>Microsoft can&apos;t hold this event&apos;s repeat rule; the change waits on this device.</source>
        <translation>Microsoft kann die Wiederholungsregel dieses Termins nicht speichern; die Änderung wartet auf diesem Gerät.</translation>
    </message>
</context>
<context>
    <name>MonthGridWidget</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n weiterer</numerusform>
            <numerusform>+%n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Starting now (%1)</source>
        <translation>Beginnt jetzt (%1)</translation>
    </message>
    <message>
        <source>In %1 minutes (%2)</source>
        <translation>In %1 Minuten (%2)</translation>
    </message>
    <message>
        <source>In %1h (%2)</source>
        <translation>In %1 Std. (%2)</translation>
    </message>
    <message>
        <source>Tomorrow at %1</source>
        <translation>Morgen um %1</translation>
    </message>
    <message>
        <source>Starts today</source>
        <translation>Beginnt heute</translation>
    </message>
    <message>
        <source>Starts soon</source>
        <translation>Beginnt bald</translation>
    </message>
    <message>
        <source>Starts now (%1)</source>
        <translation>Beginnt jetzt (%1)</translation>
    </message>
    <message>
        <source>Starts soon (%1)</source>
        <translation>Beginnt bald (%1)</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>Bald fällig</translation>
    </message>
    <message>
        <source>Due now (%1)</source>
        <translation>Jetzt fällig (%1)</translation>
    </message>
    <message>
        <source>Due soon (%1)</source>
        <translation>Bald fällig (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Test reminder</source>
        <translation>Test-Erinnerung</translation>
    </message>
    <message>
        <source>If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one.</source>
        <translation>Wenn Sie dies sehen, funktionieren Ihre Desktop-Benachrichtigungen. Echte Erinnerungen sehen genauso aus.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
</context>
<context>
    <name>OAuthProgressDialog</name>
    <message>
        <source>Sign in to %1</source>
        <translation>Bei %1 anmelden</translation>
    </message>
    <message>
        <source>Continue sign-in in your browser</source>
        <translation>Setzen Sie die Anmeldung im Browser fort</translation>
    </message>
    <message>
        <source>Velmora Calendar opened your default browser to sign in to %1. Once you finish there, the app will pick up automatically.

If your browser didn&apos;t open, or you closed the tab by mistake, click Cancel and try again.</source>
        <translation>Velmora Calendar hat Ihren Standardbrowser geöffnet, damit Sie sich bei %1 anmelden. Sobald Sie dort fertig sind, macht die App automatisch weiter.

Falls sich der Browser nicht geöffnet hat oder Sie den Tab versehentlich geschlossen haben, klicken Sie auf Abbrechen und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>OAuthSignIn</name>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Anmeldung abgebrochen.</translation>
    </message>
    <message>
        <source>Token exchange failed (HTTP %1): %2</source>
        <translation>Der Tokenaustausch ist fehlgeschlagen (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Token refresh failed (HTTP %1): %2</source>
        <translation>Die Tokenerneuerung ist fehlgeschlagen (HTTP %1): %2</translation>
    </message>
</context>
<context>
    <name>ObjectLocation</name>
    <message>
        <source>The calendar has no valid address.</source>
        <translation>Der Kalender hat keine gültige Adresse.</translation>
    </message>
    <message>
        <source>The stored address %1 is not inside the calendar %2.</source>
        <translation>Die gespeicherte Adresse %1 liegt nicht im Kalender %2.</translation>
    </message>
</context>
<context>
    <name>PdfExportDialog</name>
    <message numerus="yes">
        <source>%1  →  %2  ·  %n event(s)</source>
        <translation>
            <numerusform>%1  →  %2  ·  %n Termin</numerusform>
            <numerusform>%1  →  %2  ·  %n Termine</numerusform>
        </translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Export Agenda PDF</source>
        <translation>Agenda als PDF exportieren</translation>
    </message>
    <message>
        <source>Velmora Calendar — Agenda</source>
        <translation>Velmora Calendar — Agenda</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Von:</translation>
    </message>
    <message>
        <source>T&amp;o:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>Events use the active View&apos;s calendars, filtered through your current filter rules — the PDF mirrors what&apos;s on screen.</source>
        <translation>Die Termine stammen aus den Kalendern der aktiven Gruppe und werden durch Ihre aktuellen Filterregeln gefiltert – das PDF zeigt, was auf dem Bildschirm zu sehen ist.</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>PDF speichern…</translation>
    </message>
    <message>
        <source>Range invalid</source>
        <translation>Ungültiger Zeitraum</translation>
    </message>
    <message>
        <source>The end date is before the start date.</source>
        <translation>Das Enddatum liegt vor dem Startdatum.</translation>
    </message>
    <message>
        <source>Save Agenda PDF</source>
        <translation>Agenda-PDF speichern</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the PDF</source>
        <translation>Das PDF konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exportiert</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n event(s) to %1.</source>
        <translation>
            <numerusform>%n Termin in %1 geschrieben.</numerusform>
            <numerusform>%n Termine in %1 geschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>The PDF could not be started.</source>
        <translation>Das PDF konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The PDF could not be completed.</source>
        <translation>Das PDF konnte nicht fertiggestellt werden.</translation>
    </message>
</context>
<context>
    <name>ProviderSync</name>
    <message>
        <source>Parent account missing</source>
        <translation>Zugehöriges Konto fehlt</translation>
    </message>
    <message>
        <source>The system keyring did not store the renewed sign-in.</source>
        <translation>Der Systemschlüsselbund hat die erneuerte Anmeldung nicht gespeichert.</translation>
    </message>
    <message>
        <source>The calendar&apos;s changes could not be listed: its full listing expired at once.</source>
        <translation>Die Änderungen des Kalenders konnten nicht abgerufen werden: Seine vollständige Liste ist sofort abgelaufen.</translation>
    </message>
    <message>
        <source>The calendar&apos;s events could not be saved.</source>
        <translation>Die Termine des Kalenders konnten nicht gespeichert werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) failed to save locally; will retry next sync.</source>
        <translation>
            <numerusform>%n Termin konnte lokal nicht gespeichert werden; die nächste Synchronisierung versucht es erneut.</numerusform>
            <numerusform>%n Termine konnten lokal nicht gespeichert werden; die nächste Synchronisierung versucht es erneut.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) could not be sent to %1: %2</source>
        <translation>
            <numerusform>%n Änderung konnte nicht an %1 gesendet werden: %2</numerusform>
            <numerusform>%n Änderungen konnten nicht an %1 gesendet werden: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) on the server were replaced by yours</source>
        <translation>
            <numerusform>%n Änderung auf dem Server wurde durch Ihre ersetzt</numerusform>
            <numerusform>%n Änderungen auf dem Server wurden durch Ihre ersetzt</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>„%1“ wurde auf dem Server gelöscht; Ihre Änderungen haben es wiederhergestellt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>„%1“ wurde auf dem Server geändert und daher nicht gelöscht.</translation>
    </message>
    <message>
        <source>The system keyring did not answer, so the saved sign-in could not be read. Sync again once the keyring answers.</source>
        <translation>Der Schlüsselbund des Systems hat nicht geantwortet, daher konnte die gespeicherte Anmeldung nicht gelesen werden. Synchronisieren Sie erneut, sobald der Schlüsselbund antwortet.</translation>
    </message>
    <message>
        <source>The system keyring is locked, so the saved sign-in could not be read. Unlock it and sync again.</source>
        <translation>Der Schlüsselbund des Systems ist gesperrt, daher konnte die gespeicherte Anmeldung nicht gelesen werden. Entsperren Sie ihn, und synchronisieren Sie erneut.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while it was being deleted; the next sync tries again.</source>
        <translation>„%1“ wurde auf dem Server erneut geändert, während es gelöscht wurde; die nächste Synchronisierung versucht es noch einmal.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while your change was being sent; the next sync tries again.</source>
        <translation>„%1“ wurde auf dem Server erneut geändert, während Ihre Änderung gesendet wurde; die nächste Synchronisierung versucht es noch einmal.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No release notes available for %1 %2</source>
        <translation>Keine Versionshinweise für %1 %2 verfügbar</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Updates…</translation>
    </message>
    <message>
        <source>%1 is up to date (version %2)</source>
        <translation>%1 ist auf dem neuesten Stand (Version %2)</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>Update-Prüfung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Versionshinweise werden geladen…</translation>
    </message>
    <message>
        <source>Join Microsoft Teams Meeting</source>
        <translation>An Microsoft Teams-Besprechung teilnehmen</translation>
    </message>
    <message>
        <source>first</source>
        <translation>ersten</translation>
    </message>
    <message>
        <source>second</source>
        <translation>zweiten</translation>
    </message>
    <message>
        <source>third</source>
        <translation>dritten</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>vierten</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>fünften</translation>
    </message>
    <message>
        <source>last</source>
        <translation>letzten</translation>
    </message>
    <message>
        <source>second-to-last</source>
        <translation>vorletzten</translation>
    </message>
    <message>
        <source>%1th-from-last</source>
        <translation>%1.-letzten</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Repeats daily</source>
        <translation>Wiederholt sich täglich</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Alle %1 Tage</translation>
    </message>
    <message>
        <source>Repeats weekly</source>
        <translation>Wiederholt sich wöchentlich</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Alle %1 Wochen</translation>
    </message>
    <message>
        <source>Repeats monthly</source>
        <translation>Wiederholt sich monatlich</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Alle %1 Monate</translation>
    </message>
    <message>
        <source>Repeats yearly</source>
        <translation>Wiederholt sich jährlich</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Alle %1 Jahre</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Wiederholt sich</translation>
    </message>
    <message>
        <source>on the %1 %2</source>
        <translation>am %1 %2</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>am %1</translation>
    </message>
    <message numerus="yes">
        <source>%n time(s)</source>
        <translation>
            <numerusform>%n Mal</numerusform>
            <numerusform>%n Mal</numerusform>
        </translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>Zum Beginn des Termins</translation>
    </message>
    <message>
        <source>%1 min before</source>
        <translation>%1 Min. vorher</translation>
    </message>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n weiterer</numerusform>
            <numerusform>+%n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>↳ subtask</source>
        <translation>↳ Unteraufgabe</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Type DELETE to permanently delete &quot;%1&quot;. This cannot be undone.</source>
        <translation>Geben Sie DELETE ein, um „%1“ endgültig zu löschen. Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Type DELETE</source>
        <translation>DELETE eingeben</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; and all of its events?</source>
        <translation>„%1“ und alle Termine darin löschen?</translation>
    </message>
    <message numerus="yes">
        <source>This calendar contains %n event(s).</source>
        <translation>
            <numerusform>Dieser Kalender enthält %n Termin.</numerusform>
            <numerusform>Dieser Kalender enthält %n Termine.</numerusform>
        </translation>
    </message>
    <message>
        <source>This will delete the calendar from the CalDAV server for everyone with access.</source>
        <translation>Dadurch wird der Kalender für alle mit Zugriff vom CalDAV-Server gelöscht.</translation>
    </message>
    <message>
        <source>Delete Calendar?</source>
        <translation>Kalender löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>5 minutes before</source>
        <translation>5 Minuten vorher</translation>
    </message>
    <message>
        <source>10 minutes before</source>
        <translation>10 Minuten vorher</translation>
    </message>
    <message>
        <source>15 minutes before</source>
        <translation>15 Minuten vorher</translation>
    </message>
    <message>
        <source>30 minutes before</source>
        <translation>30 Minuten vorher</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 Stunde vorher</translation>
    </message>
    <message>
        <source>2 hours before</source>
        <translation>2 Stunden vorher</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 Tag vorher</translation>
    </message>
    <message>
        <source>2 days before</source>
        <translation>2 Tage vorher</translation>
    </message>
    <message>
        <source>1 week before</source>
        <translation>1 Woche vorher</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 Minuten vorher</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 Stunden vorher</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 Tage vorher</translation>
    </message>
    <message>
        <source>Going</source>
        <translation>Nimmt teil</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Vielleicht</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegiert</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Keine Antwort</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n Tag vorher</numerusform>
            <numerusform>%n Tage vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n Stunde vorher</numerusform>
            <numerusform>%n Stunden vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>The calendar is removed from this device only; it stays on its server.</source>
        <translation>Der Kalender wird nur von diesem Gerät entfernt; auf seinem Server bleibt er bestehen.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Name der Vorlage</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>There is nothing to add.</source>
        <translation>Es gibt nichts hinzuzufügen.</translation>
    </message>
    <message>
        <source>The text names a time or date that does not exist.</source>
        <translation>Der Text nennt eine Uhrzeit oder ein Datum, das es nicht gibt.</translation>
    </message>
    <message>
        <source>No calendar can take the item.</source>
        <translation>Kein Kalender kann den Eintrag aufnehmen.</translation>
    </message>
    <message>
        <source>The item could not be saved.</source>
        <translation>Der Eintrag konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>„%1“ erstellt</translation>
    </message>
</context>
<context>
    <name>QuickAddDialog</name>
    <message>
        <source>Quick Add</source>
        <translation>Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Type an event or reminder in plain English.</source>
        <translation>Geben Sie einen Termin oder eine Erinnerung in einfachem Englisch ein.</translation>
    </message>
    <message>
        <source>e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>z. B. „lunch Thursday 1pm“</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the date or time.</source>
        <translation>Datum oder Uhrzeit konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>To-do</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>No due date</source>
        <translation>Kein Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Couldn&apos;t save event</source>
        <translation>Termin konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>RecurrenceEditDialog</name>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>This rule was made in another app and is kept as it is.</source>
        <translation>Diese Regel wurde in einer anderen App erstellt und bleibt unverändert.</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Ersetzen…</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>On day of the month</source>
        <translation>Am Tag des Monats</translation>
    </message>
    <message>
        <source>of every month</source>
        <translation>jedes Monats</translation>
    </message>
    <message>
        <source>On the nth weekday</source>
        <translation>Am n-ten Wochentag</translation>
    </message>
    <message>
        <source>first</source>
        <translation>ersten</translation>
    </message>
    <message>
        <source>second</source>
        <translation>zweiten</translation>
    </message>
    <message>
        <source>third</source>
        <translation>dritten</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>vierten</translation>
    </message>
    <message>
        <source>last</source>
        <translation>letzten</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>occurrences</source>
        <translation>Terminen</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Am</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Endet</translation>
    </message>
    <message numerus="yes">
        <source>Every %n day(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Jeden %n Tag</numerusform>
            <numerusform>Alle %n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n week(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Jede %n Woche</numerusform>
            <numerusform>Alle %n Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n month(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Jeden %n Monat</numerusform>
            <numerusform>Alle %n Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n year(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Jedes %n Jahr</numerusform>
            <numerusform>Alle %n Jahre</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecurringEditScopeDialog</name>
    <message>
        <source>Edit Recurring Event</source>
        <translation>Wiederkehrenden Termin bearbeiten</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>„%1“ bearbeiten</translation>
    </message>
    <message>
        <source>This event repeats. Apply your changes to:</source>
        <translation>Dieser Termin wiederholt sich. Änderungen anwenden auf:</translation>
    </message>
    <message>
        <source>This event only</source>
        <translation>Nur diesen Termin</translation>
    </message>
    <message>
        <source>Only this occurrence is changed; the rest of the series stays as it was.</source>
        <translation>Nur dieses Vorkommen wird geändert; der Rest der Serie bleibt unverändert.</translation>
    </message>
    <message>
        <source>This and following events</source>
        <translation>Diesen und alle folgenden Termine</translation>
    </message>
    <message>
        <source>This occurrence and every later one inherit the change. Past occurrences keep their original times.</source>
        <translation>Dieses und jedes spätere Vorkommen übernehmen die Änderung. Frühere Vorkommen behalten ihre ursprünglichen Zeiten.</translation>
    </message>
    <message>
        <source>All events in the series</source>
        <translation>Alle Termine der Serie</translation>
    </message>
    <message>
        <source>The master event shifts; every occurrence — past and future — moves with it.</source>
        <translation>Der Haupttermin verschiebt sich; jedes Vorkommen – vergangen und künftig – wird mit verschoben.</translation>
    </message>
    <message>
        <source>Delete Recurring Event</source>
        <translation>Wiederkehrenden Termin löschen</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>„%1“ löschen</translation>
    </message>
    <message>
        <source>This event repeats. Delete (you can undo with %1):</source>
        <translation>Dieser Termin wiederholt sich. Löschen (rückgängig mit %1):</translation>
    </message>
    <message>
        <source>Only this occurrence is deleted; the rest of the series stays.</source>
        <translation>Nur dieses Vorkommen wird gelöscht; der Rest der Serie bleibt.</translation>
    </message>
    <message>
        <source>This occurrence and every later one are deleted; earlier ones stay.</source>
        <translation>Dieses und alle späteren Vorkommen werden gelöscht; frühere bleiben.</translation>
    </message>
    <message>
        <source>The whole series is deleted, past and future occurrences alike.</source>
        <translation>Die ganze Serie wird gelöscht, vergangene wie künftige Vorkommen.</translation>
    </message>
</context>
<context>
    <name>RemindersPane</name>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Delete all completed reminders</source>
        <translation>Alle erledigten Erinnerungen löschen</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Show completed reminders</source>
        <translation>Erledigte Erinnerungen anzeigen</translation>
    </message>
    <message>
        <source>No reminders yet</source>
        <translation>Noch keine Erinnerungen</translation>
    </message>
    <message>
        <source>Add a reminder to get a nudge at the time you set.</source>
        <translation>Fügen Sie eine Erinnerung hinzu, um zur gewählten Zeit einen Hinweis zu bekommen.</translation>
    </message>
    <message>
        <source>+ New Reminder</source>
        <translation>+ Neue Erinnerung</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <source>No date</source>
        <translation>Ohne Datum</translation>
    </message>
    <message>
        <source>Clear completed reminders?</source>
        <translation>Erledigte Erinnerungen leeren?</translation>
    </message>
    <message numerus="yes">
        <source>Delete all %n completed reminder(s)? This cannot be undone.</source>
        <translation>
            <numerusform>%n erledigte Erinnerung löschen? Dies kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>Alle %n erledigten Erinnerungen löschen? Dies kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Legen Sie zuerst einen Kalender an.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Als unerledigt markieren</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete reminder?</source>
        <translation>Erinnerung löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>„%1“ löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
</context>
<context>
    <name>RestTransport</name>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Der Server hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply was larger than %1 MB; it was not read.</source>
        <translation>Die Antwort des Servers war größer als %1 MB; sie wurde nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>RruleFormat</name>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search events by title, location, or notes…</source>
        <translation>Termine nach Titel, Ort oder Notizen suchen…</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Zeitraum:</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Gesamter Zeitraum</translation>
    </message>
    <message>
        <source>Past 30 days</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>Past 90 days</source>
        <translation>Letzte 90 Tage</translation>
    </message>
    <message>
        <source>Next 30 days</source>
        <translation>Nächste 30 Tage</translation>
    </message>
    <message>
        <source>Next 12 months</source>
        <translation>Nächste 12 Monate</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Type to search.</source>
        <translation>Tippen Sie, um zu suchen.</translation>
    </message>
    <message>
        <source>Keep typing…</source>
        <translation>Weiter tippen…</translation>
    </message>
    <message numerus="yes">
        <source>%n result(s).</source>
        <translation>
            <numerusform>%n Treffer.</numerusform>
            <numerusform>%n Treffer.</numerusform>
        </translation>
    </message>
    <message>
        <source>No matches in this range.</source>
        <translation>Keine Treffer in diesem Zeitraum.</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (ganztägig)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1, %2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
</context>
<context>
    <name>ServiceAccountControls</name>
    <message>
        <source>Signed in to Velmora</source>
        <translation>Bei Velmora angemeldet</translation>
    </message>
    <message>
        <source>Velmora sign-in failed: %1</source>
        <translation>Anmeldung bei Velmora fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Signed out of Velmora</source>
        <translation>Von Velmora abgemeldet</translation>
    </message>
    <message>
        <source>Signed in to Velmora as %1</source>
        <translation>Bei Velmora angemeldet als %1</translation>
    </message>
    <message>
        <source>Manage your account</source>
        <translation>Ihr Konto verwalten</translation>
    </message>
    <message>
        <source>Sign in or sign up</source>
        <translation>Anmelden oder registrieren</translation>
    </message>
    <message>
        <source>The earlier Velmora calendars could not be removed; nothing was synced.</source>
        <translation>Die bisherigen Velmora-Kalender konnten nicht entfernt werden; es wurde nichts synchronisiert.</translation>
    </message>
    <message>
        <source>Velmora Account</source>
        <translation>Velmora-Konto</translation>
    </message>
</context>
<context>
    <name>ServiceUserQuestion</name>
    <message>
        <source>another account</source>
        <translation>ein anderes Konto</translation>
    </message>
    <message>
        <source>You signed in to Velmora as %1, but the Velmora calendars on this computer belong to %2.</source>
        <translation>Sie haben sich bei Velmora als %1 angemeldet, aber die Velmora-Kalender auf diesem Computer gehören zu %2.</translation>
    </message>
    <message>
        <source>Continue as %1 removes the Velmora calendars of %2 and the events of your Personal calendar from this computer, then syncs the calendars of %1. Sign out keeps everything as it is.</source>
        <translation>„Weiter als %1“ entfernt die Velmora-Kalender von %2 und die Termine Ihres persönlichen Kalenders von diesem Computer und synchronisiert dann die Kalender von %1. „Abmelden“ lässt alles, wie es ist.</translation>
    </message>
    <message>
        <source>Another Velmora Account</source>
        <translation>Anderes Velmora-Konto</translation>
    </message>
    <message>
        <source>Continue as %1</source>
        <translation>Weiter als %1</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>&amp;Design</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Standard verwenden</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>X-Large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <source>&amp;Font size</source>
        <translation>&amp;Schriftgröße</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Week starts on</source>
        <translation>Woche beginnt am</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Workday hours</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Show week numbers in mini-cal</source>
        <translation>Kalenderwochen im Mini-Kalender anzeigen</translation>
    </message>
    <message>
        <source>Default for new events</source>
        <translation>Standard für neue Termine</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>Standard für neue Aufgaben</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>12-hour (1:30 PM)</source>
        <translation>12 Stunden (1:30 PM)</translation>
    </message>
    <message>
        <source>24-hour (13:30)</source>
        <translation>24 Stunden (13:30)</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>Show weather in calendar headers</source>
        <translation>Wetter in den Kalenderköpfen anzeigen</translation>
    </message>
    <message>
        <source>Configure location and units…</source>
        <translation>Ort und Einheiten einrichten…</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Bei der Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Launch Velmora Calendar to the system tray when you log in so calendars keep syncing without you needing to open the window.</source>
        <translation>Startet Velmora Calendar bei der Anmeldung im Infobereich, damit die Kalender synchron bleiben, ohne dass Sie das Fenster öffnen müssen.</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>In den Infobereich schließen</translation>
    </message>
    <message>
        <source>When enabled, clicking the window&apos;s close button hides the window to the system tray instead of quitting. Use File → Quit to actually exit.</source>
        <translation>Wenn aktiviert, blendet die Schließen-Schaltfläche das Fenster in den Infobereich aus, statt das Programm zu beenden. Mit Datei → Beenden beenden Sie es wirklich.</translation>
    </message>
    <message>
        <source>Start minimized to tray</source>
        <translation>Minimiert im Infobereich starten</translation>
    </message>
    <message>
        <source>Launch directly to the tray without showing the window — pair with Open at login for a fully background-running app.</source>
        <translation>Startet direkt im Infobereich, ohne das Fenster zu zeigen – zusammen mit „Bei der Anmeldung öffnen“ läuft die App ganz im Hintergrund.</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Ask me each time</source>
        <translation>Jedes Mal fragen</translation>
    </message>
    <message>
        <source>Create a new event from the task</source>
        <translation>Einen neuen Termin aus der Aufgabe erstellen</translation>
    </message>
    <message>
        <source>Set the task&apos;s start date</source>
        <translation>Das Startdatum der Aufgabe setzen</translation>
    </message>
    <message>
        <source>Set the task&apos;s due date</source>
        <translation>Das Fälligkeitsdatum der Aufgabe setzen</translation>
    </message>
    <message>
        <source>When you drag a task from the Tasks pane onto the calendar, Velmora can create a new event from it, fill in the task&apos;s start or due date based on where you dropped it, or ask you each time.</source>
        <translation>Wenn Sie eine Aufgabe aus dem Aufgabenbereich auf den Kalender ziehen, kann Velmora daraus einen neuen Termin erstellen, je nach Ablageort das Start- oder Fälligkeitsdatum setzen oder jedes Mal fragen.</translation>
    </message>
    <message>
        <source>Drop a task onto the calendar:</source>
        <translation>Aufgabe auf den Kalender ziehen:</translation>
    </message>
    <message>
        <source>Cross-device sync</source>
        <translation>Geräteübergreifende Synchronisierung</translation>
    </message>
    <message>
        <source>Pick what syncs through your Velmora account to your other devices. Calendar events from Google, Microsoft, and CalDAV servers sync directly with those services and aren&apos;t affected by these toggles.</source>
        <translation>Wählen Sie, was über Ihr Velmora-Konto mit Ihren anderen Geräten synchronisiert wird. Termine von Google, Microsoft und CalDAV-Servern werden direkt mit diesen Diensten synchronisiert und sind von diesen Schaltern nicht betroffen.</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Kalendergruppen</translation>
    </message>
    <message>
        <source>Event templates</source>
        <translation>Terminvorlagen</translation>
    </message>
    <message>
        <source>App preferences (theme, time format, etc.)</source>
        <translation>App-Einstellungen (Design, Zeitformat usw.)</translation>
    </message>
    <message>
        <source>Account credentials (CalDAV servers and tokens)</source>
        <translation>Kontozugänge (CalDAV-Server und Token)</translation>
    </message>
    <message>
        <source>CalDAV usernames and app passwords ride alongside the rest of the bucket so a new device picks up your servers without re-entering credentials.</source>
        <translation>CalDAV-Benutzernamen und App-Passwörter werden mit den übrigen Daten übertragen, sodass ein neues Gerät Ihre Server übernimmt, ohne dass Sie die Zugangsdaten erneut eingeben.</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Sign in to your Velmora account to start syncing.</source>
        <translation>Melden Sie sich bei Ihrem Velmora-Konto an, um die Synchronisierung zu starten.</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Wird synchronisiert…</translation>
    </message>
    <message>
        <source>(use first available)</source>
        <translation>(ersten verfügbaren verwenden)</translation>
    </message>
    <message>
        <source>(use last calendar)</source>
        <translation>(zuletzt verwendeten Kalender nutzen)</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>Auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Sync failed; will retry.</source>
        <translation>Synchronisierung fehlgeschlagen; wird erneut versucht.</translation>
    </message>
    <message>
        <source>Sign-in expired. Please sign in again.</source>
        <translation>Anmeldung abgelaufen. Bitte melden Sie sich erneut an.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save your preferences.</source>
        <translation>Ihre Einstellungen konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Custom accent (%1). Click to change.</source>
        <translation>Eigene Akzentfarbe (%1). Zum Ändern klicken.</translation>
    </message>
    <message>
        <source>Default accent (%1). Click to override.</source>
        <translation>Standard-Akzentfarbe (%1). Zum Überschreiben klicken.</translation>
    </message>
    <message>
        <source>This device&apos;s settings could not be sent: %1</source>
        <translation>Die Einstellungen dieses Geräts konnten nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>Could not change the login entry: %1 could not be written.</source>
        <translation>Der Anmeldeeintrag konnte nicht geändert werden: %1 konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The running calendar did not answer; the command was not carried out.</source>
        <translation>Der laufende Kalender hat nicht geantwortet; der Befehl wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The running calendar refused the command.</source>
        <translation>Der laufende Kalender hat den Befehl abgelehnt.</translation>
    </message>
    <message>
        <source>The running calendar did not answer in time; whether the command was carried out is unknown.</source>
        <translation>Der laufende Kalender hat nicht rechtzeitig geantwortet; ob der Befehl ausgeführt wurde, ist unbekannt.</translation>
    </message>
    <message>
        <source>Show today&apos;s date</source>
        <translation>Das heutige Datum anzeigen</translation>
    </message>
    <message>
        <source>Open the form for a new event</source>
        <translation>Das Formular für einen neuen Termin öffnen</translation>
    </message>
    <message>
        <source>--quick-add TEXT</source>
        <translation>--quick-add TEXT</translation>
    </message>
    <message>
        <source>Add an event, task or reminder from one line of text</source>
        <translation>Einen Termin, eine Aufgabe oder eine Erinnerung aus einer Textzeile hinzufügen</translation>
    </message>
    <message>
        <source>--ics FILE</source>
        <translation>--ics DATEI</translation>
    </message>
    <message>
        <source>Import the events of an iCalendar file</source>
        <translation>Die Termine einer iCalendar-Datei importieren</translation>
    </message>
    <message>
        <source>FILE.ics</source>
        <translation>DATEI.ics</translation>
    </message>
    <message>
        <source>Start without showing the window</source>
        <translation>Starten, ohne das Fenster anzuzeigen</translation>
    </message>
    <message>
        <source>Show these options and exit</source>
        <translation>Diese Optionen anzeigen und beenden</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE.ics]</source>
        <translation>Aufruf: %1 [Optionen] [DATEI.ics]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>When the calendar is already running, the command goes to that window.</source>
        <translation>Läuft der Kalender bereits, geht der Befehl an dieses Fenster.</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>Die Option %1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
</context>
<context>
    <name>SyncDriver</name>
    <message>
        <source>Syncing %1: %2 events…</source>
        <translation>%1 wird synchronisiert: %2 Termine…</translation>
    </message>
    <message numerus="yes">
        <source>Discovered %n new calendar(s).</source>
        <translation>
            <numerusform>%n neuer Kalender gefunden.</numerusform>
            <numerusform>%n neue Kalender gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>All caught up, nothing waiting to sync.</source>
        <translation>Alles aktuell, nichts wartet auf die Synchronisierung.</translation>
    </message>
    <message>
        <source>No sync accounts configured. Add one in Calendar Accounts.</source>
        <translation>Keine Konten zum Synchronisieren eingerichtet. Fügen Sie eines unter Kalenderkonten hinzu.</translation>
    </message>
    <message numerus="yes">
        <source>Cleared %n calendar sync token(s), running full sync…</source>
        <translation>
            <numerusform>%n Synchronisierungsmarke gelöscht, vollständige Synchronisierung läuft…</numerusform>
            <numerusform>%n Synchronisierungsmarken gelöscht, vollständige Synchronisierung läuft…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: password needed</source>
        <translation>
            <numerusform>%n Konto konnte nicht synchronisieren: Passwort benötigt</numerusform>
            <numerusform>%n Konten konnten nicht synchronisieren: Passwort benötigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s)</source>
        <translation>
            <numerusform>%n Termin synchronisiert</numerusform>
            <numerusform>%n Termine synchronisiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Syncing %n account(s)…</source>
        <translation>
            <numerusform>%n Konto wird synchronisiert …</numerusform>
            <numerusform>%n Konten werden synchronisiert …</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n task(s)</source>
        <translation>
            <numerusform>%n Aufgabe synchronisiert</numerusform>
            <numerusform>%n Aufgaben synchronisiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s) and %1</source>
        <translation>
            <numerusform>%n Termin und %1 synchronisiert</numerusform>
            <numerusform>%n Termine und %1 synchronisiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n task(s)</source>
        <translation>
            <numerusform>%n Aufgabe</numerusform>
            <numerusform>%n Aufgaben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: no system keyring (Secret Service) is available to keep the password</source>
        <translation>
            <numerusform>%n Konto konnte nicht synchronisiert werden: Kein Schlüsselbund des Systems (Secret Service) verfügbar, um das Passwort aufzubewahren</numerusform>
            <numerusform>%n Konten konnten nicht synchronisiert werden: Kein Schlüsselbund des Systems (Secret Service) verfügbar, um das Passwort aufzubewahren</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TaskDetailsPopover</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Unteraufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Aufgabe ohne Titel)</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hohe</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittlere</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrige</translation>
    </message>
    <message>
        <source>%1 priority</source>
        <translation>%1 Priorität</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Termin ohne Titel)</translation>
    </message>
    <message>
        <source>Linked event:</source>
        <translation>Verknüpfter Termin:</translation>
    </message>
    <message>
        <source>Linked events:</source>
        <translation>Verknüpfte Termine:</translation>
    </message>
    <message>
        <source>Mark incomplete</source>
        <translation>Als unerledigt markieren</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Aufgabe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>„%1“ löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Starts %1</source>
        <translation>Beginnt %1</translation>
    </message>
</context>
<context>
    <name>TaskDrop</name>
    <message>
        <source>Couldn&apos;t update task — see log.</source>
        <translation>Aufgabe konnte nicht aktualisiert werden – siehe Protokoll.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Set start date for &quot;%1&quot; to %2</source>
        <translation>Startdatum von „%1“ auf %2 gesetzt</translation>
    </message>
    <message>
        <source>Set due date for &quot;%1&quot; to %2</source>
        <translation>Fälligkeitsdatum von „%1“ auf %2 gesetzt</translation>
    </message>
    <message>
        <source>Create event from task</source>
        <translation>Termin aus Aufgabe erstellen</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Startdatum setzen</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Fälligkeitsdatum setzen</translation>
    </message>
</context>
<context>
    <name>TaskFormDialog</name>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Subtasks stay in their parent task&apos;s calendar.</source>
        <translation>Unteraufgaben bleiben im Kalender ihrer übergeordneten Aufgabe.</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Update the task and save to apply.</source>
        <translation>Aufgabe ändern und zum Übernehmen speichern.</translation>
    </message>
    <message>
        <source>Drop a quick to-do; due date and priority are optional.</source>
        <translation>Schnell eine Aufgabe notieren; Fälligkeit und Priorität sind optional.</translation>
    </message>
    <message>
        <source>Buy birthday gift, prep Q1 report…</source>
        <translation>Geburtstagsgeschenk kaufen, Q1-Bericht vorbereiten…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Startdatum festlegen</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Beginn</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Fälligkeitsdatum festlegen</translation>
    </message>
    <message>
        <source>&amp;Due</source>
        <translation>&amp;Fällig</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Erinneru&amp;ngen</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Keine Wiederholung</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>Completion date</source>
        <translation>Erledigungsdatum</translation>
    </message>
    <message>
        <source>Due date: next due = current due + interval.
Completion date: next due = today + interval.</source>
        <translation>Fälligkeitsdatum: nächste Fälligkeit = aktuelle Fälligkeit + Intervall.
Erledigungsdatum: nächste Fälligkeit = heute + Intervall.</translation>
    </message>
    <message>
        <source>Repeats &amp;from</source>
        <translation>Wiederholen &amp;ab</translation>
    </message>
    <message>
        <source>— None</source>
        <translation>— Keine</translation>
    </message>
    <message>
        <source>● High</source>
        <translation>● Hoch</translation>
    </message>
    <message>
        <source>● Medium</source>
        <translation>● Mittel</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● Niedrig</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>&amp;Priorität</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>e.g. Personal, Health, Errands</source>
        <translation>z. B. Privat, Gesundheit, Besorgungen</translation>
    </message>
    <message>
        <source>&amp;Categories</source>
        <translation>Kate&amp;gorien</translation>
    </message>
    <message>
        <source>Steps, links, context…</source>
        <translation>Schritte, Links, Kontext…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notizen</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>Aufgabe erstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Keine Erinnerungen</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Erinnerung entfernen</translation>
    </message>
    <message>
        <source>At due time</source>
        <translation>Zur Fälligkeit</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n Minute vorher</numerusform>
            <numerusform>%n Minuten vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 Stunde vorher</translation>
    </message>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n Stunde vorher</numerusform>
            <numerusform>%n Stunden vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 Tag vorher</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n Tag vorher</numerusform>
            <numerusform>%n Tage vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Reminder</source>
        <translation>Erinnerung bearbeiten</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Neue Erinnerung</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>Erinnerung bearbeiten</translation>
    </message>
    <message>
        <source>New reminder</source>
        <translation>Neue Erinnerung</translation>
    </message>
    <message>
        <source>A reminder is a to-do that nudges you at the time you set.</source>
        <translation>Eine Erinnerung ist eine Aufgabe, die Sie zur gewählten Zeit daran erinnert.</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Erinnern am</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Erinnerung erstellen</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Titel erforderlich</translation>
    </message>
    <message>
        <source>Please enter a title for the task.</source>
        <translation>Bitte geben Sie einen Titel für die Aufgabe ein.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Legen Sie zuerst einen Kalender an.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the task.</source>
        <translation>Die Aufgabe konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>New Subtask</source>
        <translation>Neue Unteraufgabe</translation>
    </message>
    <message>
        <source>New subtask</source>
        <translation>Neue Unteraufgabe</translation>
    </message>
    <message>
        <source>New Subtask of &quot;%1&quot;</source>
        <translation>Neue Unteraufgabe von „%1“</translation>
    </message>
    <message>
        <source>New subtask of &quot;%1&quot;</source>
        <translation>Neue Unteraufgabe von „%1“</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Datum oder Uhrzeit nicht verstanden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>„%1“ lässt sich nicht als Datum oder Uhrzeit lesen. Es wurde nichts gespeichert; geben Sie es so ein, wie das Feld es anzeigt.</translation>
    </message>
</context>
<context>
    <name>TasksPane</name>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Filter tasks</source>
        <translation>Aufgaben filtern</translation>
    </message>
    <message>
        <source>All tasks</source>
        <translation>Alle Aufgaben</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>Due this week</source>
        <translation>Diese Woche fällig</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>Überfällig</translation>
    </message>
    <message>
        <source>Group by calendar</source>
        <translation>Nach Kalender gruppieren</translation>
    </message>
    <message>
        <source>Hide completed</source>
        <translation>Erledigte ausblenden</translation>
    </message>
    <message>
        <source>Show notes</source>
        <translation>Notizen anzeigen</translation>
    </message>
    <message>
        <source>Show categories</source>
        <translation>Kategorien anzeigen</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>Noch keine Aufgaben</translation>
    </message>
    <message>
        <source>Create a task to track what needs doing.</source>
        <translation>Legen Sie eine Aufgabe an, um festzuhalten, was zu tun ist.</translation>
    </message>
    <message>
        <source>+ New Task</source>
        <translation>+ Neue Aufgabe</translation>
    </message>
    <message>
        <source>Nothing due today</source>
        <translation>Heute ist nichts fällig</translation>
    </message>
    <message>
        <source>Switch the filter to see other tasks.</source>
        <translation>Wechseln Sie den Filter, um andere Aufgaben zu sehen.</translation>
    </message>
    <message>
        <source>Nothing due this week</source>
        <translation>Diese Woche ist nichts fällig</translation>
    </message>
    <message>
        <source>Nothing overdue</source>
        <translation>Nichts überfällig</translation>
    </message>
    <message>
        <source>You&apos;re caught up. Nice.</source>
        <translation>Alles erledigt. Schön.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Legen Sie zuerst einen Kalender an.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Unteraufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Als unerledigt markieren</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Clear In Progress</source>
        <translation>„In Arbeit“ aufheben</translation>
    </message>
    <message>
        <source>Mark In Progress</source>
        <translation>Als in Arbeit markieren</translation>
    </message>
    <message>
        <source>Restore Task</source>
        <translation>Aufgabe wiederherstellen</translation>
    </message>
    <message>
        <source>Mark Cancelled</source>
        <translation>Als abgebrochen markieren</translation>
    </message>
    <message>
        <source>Make Top-Level</source>
        <translation>Zur Hauptaufgabe machen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Aufgabe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>„%1“ löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Can&apos;t move task</source>
        <translation>Aufgabe kann nicht verschoben werden</translation>
    </message>
    <message>
        <source>Subtasks must belong to the same calendar as their parent. Move &quot;%1&quot; to the same calendar first.</source>
        <translation>Unteraufgaben müssen zum selben Kalender gehören wie ihre übergeordnete Aufgabe. Verschiebe „%1“ zuerst in diesen Kalender.</translation>
    </message>
</context>
<context>
    <name>TasksPaneRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Ohne Titel)</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>Wartet auf Synchronisierung</translation>
    </message>
    <message>
        <source>IN PROGRESS</source>
        <translation>IN ARBEIT</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>ABGEBROCHEN</translation>
    </message>
</context>
<context>
    <name>TemplateEditorDialog</name>
    <message>
        <source>New Template</source>
        <translation>Neue Vorlage</translation>
    </message>
    <message>
        <source>Edit Template</source>
        <translation>Vorlage bearbeiten</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>Zum Zeitpunkt des Termins</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) before</source>
        <translation>
            <numerusform>%n Minute vorher</numerusform>
            <numerusform>%n Minuten vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 Stunde vorher</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n Tag vorher</numerusform>
            <numerusform>%n Tage vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n Stunde vorher</numerusform>
            <numerusform>%n Stunden vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>e.g., Standup, Doctor visit</source>
        <translation>z. B. Stand-up, Arzttermin</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Name der Vorlage</translation>
    </message>
    <message>
        <source>Event title shown on the calendar</source>
        <translation>Titel des Termins im Kalender</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Titel des Termins</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Optional location</source>
        <translation>Ort (optional)</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Kalenderfarbe verwenden</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>All-day event</source>
        <translation>Ganztägiger Termin</translation>
    </message>
    <message>
        <source>h</source>
        <translation> Std.</translation>
    </message>
    <message>
        <source>m</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Default duration</source>
        <translation>Standarddauer</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Erinnerung hinzufügen</translation>
    </message>
    <message>
        <source>(use default)</source>
        <translation>(Standard verwenden)</translation>
    </message>
    <message>
        <source>Inherits the calendar&apos;s color. Click to override.</source>
        <translation>Übernimmt die Kalenderfarbe. Zum Ändern klicken.</translation>
    </message>
    <message>
        <source>%1, click to change.</source>
        <translation>%1, zum Ändern klicken.</translation>
    </message>
    <message>
        <source>Template color</source>
        <translation>Farbe der Vorlage</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Keine Wiederholung</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Keine Erinnerungen</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Erinnerung entfernen</translation>
    </message>
    <message>
        <source>Missing name</source>
        <translation>Name fehlt</translation>
    </message>
    <message>
        <source>Give this template a name so you can pick it later.</source>
        <translation>Geben Sie der Vorlage einen Namen, damit Sie sie später auswählen können.</translation>
    </message>
    <message>
        <source>Missing event title</source>
        <translation>Titel des Termins fehlt</translation>
    </message>
    <message>
        <source>Set the event title. That&apos;s what events created from this template will be called.</source>
        <translation>Legen Sie den Titel des Termins fest. So heißen die Termine, die aus dieser Vorlage erstellt werden.</translation>
    </message>
</context>
<context>
    <name>TimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>&amp;Show Calendar</source>
        <translation>Kalender &amp;anzeigen</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>&amp;Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Velmora Calendar — Last sync failed</source>
        <translation>Velmora Calendar — Letzte Synchronisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Velmora Calendar — Sync failed: %1</source>
        <translation>Velmora Calendar — Synchronisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — No upcoming events</source>
        <translation>Velmora Calendar — Keine anstehenden Termine</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>today</source>
        <translation>heute</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 (%2, all day)</source>
        <translation>Velmora Calendar — Als Nächstes: %1 (%2, ganztägig)</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>um %1</translation>
    </message>
    <message>
        <source>tomorrow at %1</source>
        <translation>morgen um %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 %2</source>
        <translation>Velmora Calendar — Als Nächstes: %1 %2</translation>
    </message>
</context>
<context>
    <name>VelAccount::AuthClient</name>
    <message>
        <source>Failed to start local auth server</source>
        <translation>Der lokale Anmeldeserver konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Sign-in timed out.</source>
        <translation>Zeitüberschreitung bei der Anmeldung.</translation>
    </message>
    <message>
        <source>No tokens received</source>
        <translation>Keine Token erhalten</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Diese Anmeldung wurde nicht von der Anwendung gestartet.</translation>
    </message>
    <message>
        <source>The account of this sign-in could not be read.</source>
        <translation>Das Konto dieser Anmeldung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Anmeldung abgebrochen.</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Sign in to Velmora as %1?</source>
        <translation>Als %1 bei Velmora anmelden?</translation>
    </message>
</context>
<context>
    <name>VelAccount::ShareMembersDialog</name>
    <message>
        <source>People with access</source>
        <translation>Personen mit Zugriff</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Personen hinzufügen</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Noch mit niemandem geteilt.</translation>
    </message>
    <message>
        <source>You don&apos;t have a family group yet.</source>
        <translation>Sie haben noch keine Familiengruppe.</translation>
    </message>
    <message>
        <source>All group members already have access</source>
        <translation>Alle Gruppenmitglieder haben bereits Zugriff</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Zugriff entfernen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Remove access?</source>
        <translation>Zugriff entfernen?</translation>
    </message>
    <message>
        <source>%1 will no longer have access. Continue?</source>
        <translation>%1 hat dann keinen Zugriff mehr. Fortfahren?</translation>
    </message>
    <message>
        <source>Couldn&apos;t load who has access. Close and try again.</source>
        <translation>Es konnte nicht geladen werden, wer Zugriff hat. Schließen Sie und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Could not share with %1.</source>
        <translation>Teilen mit %1 nicht möglich.</translation>
    </message>
    <message>
        <source>Could not remove %1.</source>
        <translation>%1 konnte nicht entfernt werden.</translation>
    </message>
</context>
<context>
    <name>VelAccount::WebAuthHandler</name>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>This address is not part of the sign-in.</source>
        <translation>Diese Adresse gehört nicht zur Anmeldung.</translation>
    </message>
    <message>
        <source>Sign-in not accepted</source>
        <translation>Anmeldung nicht angenommen</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Diese Anmeldung wurde nicht von der Anwendung gestartet.</translation>
    </message>
    <message>
        <source>Authentication complete!</source>
        <translation>Anmeldung abgeschlossen!</translation>
    </message>
    <message>
        <source>You can close this tab and return to the application.</source>
        <translation>Sie können diesen Tab schließen und zur Anwendung zurückkehren.</translation>
    </message>
    <message>
        <source>Sign-in failed</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>No tokens were received. Please try again.</source>
        <translation>Es wurden keine Token empfangen. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Almost done</source>
        <translation>Fast geschafft</translation>
    </message>
    <message>
        <source>Return to the application to finish signing in.</source>
        <translation>Kehren Sie zur Anwendung zurück, um die Anmeldung abzuschließen.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::UpdateDialog</name>
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>A new version of %1 is available.</source>
        <translation>Eine neue Version von %1 ist verfügbar.</translation>
    </message>
    <message>
        <source>You have version %1. The latest version is %2.</source>
        <translation>Sie haben Version %1. Die neueste Version ist %2.</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Versionshinweise werden geladen…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Release notes are not available for this version.</source>
        <translation>Für diese Version gibt es keine Versionshinweise.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::WhatsNewDialog</name>
    <message>
        <source>What&apos;s New in %1 %2</source>
        <translation>Neu in %1 %2</translation>
    </message>
    <message>
        <source>What&apos;s new in %1 %2</source>
        <translation>Neu in %1 %2</translation>
    </message>
    <message>
        <source>You are running version %1</source>
        <translation>Sie verwenden Version %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
</context>
<context>
    <name>Velmora::CalendarUpgradeService</name>
    <message>
        <source>This calendar is already being moved to Velmora</source>
        <translation>Dieser Kalender wird bereits zu Velmora verschoben</translation>
    </message>
    <message>
        <source>Calendar&apos;s account is missing</source>
        <translation>Das Konto des Kalenders fehlt</translation>
    </message>
    <message>
        <source>Only Velmora-native calendars can be upgraded</source>
        <translation>Nur Velmora-eigene Kalender können verschoben werden</translation>
    </message>
    <message>
        <source>Calendar is already on Velmora</source>
        <translation>Der Kalender ist bereits bei Velmora</translation>
    </message>
    <message>
        <source>Server registration failed (HTTP %1)</source>
        <translation>Registrierung beim Server fehlgeschlagen (HTTP %1)</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be uploaded (first: %3). Nothing was changed on this device; try again.</source>
        <translation>%1 von %2 Einträgen konnten nicht hochgeladen werden (erster: %3). Auf diesem Gerät wurde nichts geändert; bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>The calendar could not be switched to Velmora on this device; try again.</source>
        <translation>Der Kalender konnte auf diesem Gerät nicht auf Velmora umgestellt werden; bitte erneut versuchen.</translation>
    </message>
</context>
<context>
    <name>Velmora::ConfigSyncService</name>
    <message>
        <source>The sync service did not answer.</source>
        <translation>Der Synchronisierungsdienst hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1).</source>
        <translation>Der Synchronisierungsdienst hat sie abgelehnt (HTTP %1).</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1): %2</source>
        <translation>Der Synchronisierungsdienst hat sie abgelehnt (HTTP %1): %2</translation>
    </message>
    <message>
        <source>the account has no server address or user name</source>
        <translation>das Konto hat keine Serveradresse oder keinen Benutzernamen</translation>
    </message>
    <message>
        <source>Its calendars could not be found: %1</source>
        <translation>Seine Kalender konnten nicht gefunden werden: %1</translation>
    </message>
    <message>
        <source>the system keyring is locked. Once it is unlocked, they are looked up again at the next sync.</source>
        <translation>der Schlüsselbund des Systems ist gesperrt. Sobald er entsperrt ist, werden sie bei der nächsten Synchronisierung erneut gesucht.</translation>
    </message>
    <message>
        <source>the system keyring did not answer. They are looked up again at the next sync.</source>
        <translation>der Schlüsselbund des Systems hat nicht geantwortet. Sie werden bei der nächsten Synchronisierung erneut gesucht.</translation>
    </message>
</context>
<context>
    <name>Velmora::SharingBackend</name>
    <message>
        <source>Not signed in</source>
        <translation>Nicht angemeldet</translation>
    </message>
    <message>
        <source>Sharing failed (HTTP %1)</source>
        <translation>Freigabe fehlgeschlagen (HTTP %1)</translation>
    </message>
</context>
<context>
    <name>Velmora::SyncClient</name>
    <message>
        <source>Couldn&apos;t register calendar with Velmora (HTTP %1)</source>
        <translation>Kalender konnte nicht bei Velmora registriert werden (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed (HTTP %1)</source>
        <translation>Abruf von Velmora fehlgeschlagen (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed: the answer could not be read</source>
        <translation>Abruf von Velmora fehlgeschlagen: Die Antwort konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Velmora pull could not be stored</source>
        <translation>Von Velmora abgerufene Daten konnten nicht gespeichert werden</translation>
    </message>
    <message numerus="yes">
        <source>Velmora push: %n event(s) failed</source>
        <translation>
            <numerusform>Senden an Velmora: %n Termin fehlgeschlagen</numerusform>
            <numerusform>Senden an Velmora: %n Termine fehlgeschlagen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ViewArea</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Zeitraum der Tagesansicht — Strg+Umschalt+1..5 für 3 / 5 / 7 / 10 / 14 Tage</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>Today · %1</source>
        <translation>Heute · %1</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 T</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Alle Kalender</translation>
    </message>
    <message>
        <source>Add Calendar Group…</source>
        <translation>Kalendergruppe hinzufügen…</translation>
    </message>
    <message>
        <source>Edit Current Group…</source>
        <translation>Aktuelle Gruppe bearbeiten…</translation>
    </message>
    <message>
        <source>Delete Current Group</source>
        <translation>Aktuelle Gruppe löschen</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>Gruppe löschen?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>„%1“ löschen? Sie können sie später neu anlegen.</translation>
    </message>
    <message>
        <source>Could not delete the group.</source>
        <translation>Die Gruppe konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Unbenannt)</translation>
    </message>
</context>
<context>
    <name>ViewFormDialog</name>
    <message>
        <source>Edit Calendar Group</source>
        <translation>Kalendergruppe bearbeiten</translation>
    </message>
    <message>
        <source>Add Calendar Group</source>
        <translation>Kalendergruppe hinzufügen</translation>
    </message>
    <message>
        <source>Calendar Groups are saved sets of calendars you switch between. Pick which calendars belong to this group, leave the list empty to include every visible calendar.</source>
        <translation>Kalendergruppen sind gespeicherte Zusammenstellungen von Kalendern, zwischen denen Sie wechseln. Wählen Sie die Kalender dieser Gruppe; lassen Sie die Liste leer, um alle sichtbaren Kalender einzuschließen.</translation>
    </message>
    <message>
        <source>e.g. Work, Personal, Travel</source>
        <translation>z. B. Arbeit, Privat, Reisen</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Accent:</source>
        <translation>&amp;Akzentfarbe:</translation>
    </message>
    <message>
        <source>Calendars:</source>
        <translation>Kalender:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Gruppe anlegen</translation>
    </message>
    <message>
        <source>“All Calendars” always covers every visible calendar — its membership can&apos;t be edited. Toggle individual calendars from their own menus instead.</source>
        <translation>„Alle Kalender“ umfasst immer alle sichtbaren Kalender – die Zugehörigkeit lässt sich nicht bearbeiten. Blenden Sie einzelne Kalender stattdessen über deren eigenes Menü ein oder aus.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Name erforderlich</translation>
    </message>
    <message>
        <source>Please enter a name for the group.</source>
        <translation>Bitte geben Sie einen Namen für die Gruppe ein.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>Could not save the group.</source>
        <translation>Die Gruppe konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Pick a group accent color</source>
        <translation>Akzentfarbe der Gruppe wählen</translation>
    </message>
    <message>
        <source>(no accent)</source>
        <translation>(keine Akzentfarbe)</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>Die Geokodierung hat HTTP %1 zurückgegeben</translation>
    </message>
    <message>
        <source>Geocoding sent a reply larger than %1 MB.</source>
        <translation>Die Geokodierung hat eine Antwort größer als %1 MB gesendet.</translation>
    </message>
    <message numerus="yes">
        <source>Geocoding did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>Die Geokodierung hat ihre Antwort nicht innerhalb von %n Sekunde abgeschlossen.</numerusform>
            <numerusform>Die Geokodierung hat ihre Antwort nicht innerhalb von %n Sekunden abgeschlossen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Weather::Service</name>
    <message>
        <source>Open-Meteo returned HTTP %1</source>
        <translation>Open-Meteo hat HTTP %1 zurückgegeben</translation>
    </message>
    <message>
        <source>Open-Meteo returned an unreadable forecast.</source>
        <translation>Open-Meteo hat eine unlesbare Vorhersage geliefert.</translation>
    </message>
    <message>
        <source>Open-Meteo sent a forecast larger than %1 MB.</source>
        <translation>Open-Meteo hat eine Vorhersage größer als %1 MB gesendet.</translation>
    </message>
    <message numerus="yes">
        <source>Open-Meteo did not finish its forecast within %n seconds.</source>
        <translation>
            <numerusform>Open-Meteo hat die Vorhersage nicht innerhalb von %n Sekunde abgeschlossen.</numerusform>
            <numerusform>Open-Meteo hat die Vorhersage nicht innerhalb von %n Sekunden abgeschlossen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeatherSettingsDialog</name>
    <message>
        <source>Weather</source>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>Show weather alongside your calendar. Forecast comes from Open-Meteo (free, no signup). Search for a city below to set the location.</source>
        <translation>Zeigt das Wetter neben Ihrem Kalender. Die Vorhersage kommt von Open-Meteo (kostenlos, ohne Anmeldung). Suchen Sie unten eine Stadt, um den Ort festzulegen.</translation>
    </message>
    <message>
        <source>Enable weather</source>
        <translation>Wetter anzeigen</translation>
    </message>
    <message>
        <source>City name or postal code</source>
        <translation>Stadt oder Postleitzahl</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;City:</source>
        <translation>&amp;Stadt:</translation>
    </message>
    <message>
        <source>No location set.</source>
        <translation>Kein Ort festgelegt.</translation>
    </message>
    <message>
        <source>Current location: %1</source>
        <translation>Aktueller Ort: %1</translation>
    </message>
    <message>
        <source>Celsius (°C)</source>
        <translation>Celsius (°C)</translation>
    </message>
    <message>
        <source>Fahrenheit (°F)</source>
        <translation>Fahrenheit (°F)</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>&amp;Einheit:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Suche …</translation>
    </message>
    <message>
        <source>No matches found.</source>
        <translation>Keine Treffer.</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>Suche fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Could not save the weather settings: %1</source>
        <translation>Die Wettereinstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>Webcal</name>
    <message>
        <source>Calendar Subscriptions</source>
        <translation>Kalenderabonnements</translation>
    </message>
</context>
<context>
    <name>Webcal::SyncClient</name>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>Ungültige Abonnement-URL: %1</translation>
    </message>
    <message>
        <source>Subscription is larger than %1 MB and was not loaded.</source>
        <translation>Das Abonnement ist größer als %1 MB und wurde nicht geladen.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Abonnement konnte nicht abgerufen werden: Der Server hat nicht innerhalb von %n Sekunde geantwortet.</numerusform>
            <numerusform>Abonnement konnte nicht abgerufen werden: Der Server hat nicht innerhalb von %n Sekunden geantwortet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription fetch failed (%1): %2</source>
        <translation>Abonnement konnte nicht abgerufen werden (%1): %2</translation>
    </message>
    <message>
        <source>Subscription fetch failed: HTTP %1</source>
        <translation>Abonnement konnte nicht abgerufen werden: HTTP %1</translation>
    </message>
    <message>
        <source>Subscription returned an empty body</source>
        <translation>Das Abonnement hat eine leere Antwort geliefert</translation>
    </message>
    <message>
        <source>Subscription did not return calendar data.</source>
        <translation>Das Abonnement hat keine Kalenderdaten geliefert.</translation>
    </message>
    <message>
        <source>Subscription could not be saved to the calendar database.</source>
        <translation>Das Abonnement konnte nicht in der Kalenderdatenbank gespeichert werden.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not finish within %n seconds.</source>
        <translation>
            <numerusform>Abruf des Abonnements fehlgeschlagen: Der Server ist nicht innerhalb von %n Sekunde fertig geworden.</numerusform>
            <numerusform>Abruf des Abonnements fehlgeschlagen: Der Server ist nicht innerhalb von %n Sekunden fertig geworden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WebcalSubscriptionDialog</name>
    <message>
        <source>Add Subscription</source>
        <translation>Abonnement hinzufügen</translation>
    </message>
    <message>
        <source>Subscribe to a public ICS feed (holidays, sports schedules, shared calendars). Updates pull on every sync; the calendar is read-only.</source>
        <translation>Abonnieren Sie einen öffentlichen ICS-Feed (Feiertage, Spielpläne, geteilte Kalender). Er wird bei jeder Synchronisierung aktualisiert; der Kalender ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Optional, derived from URL when blank</source>
        <translation>Optional; leer wird er aus der URL abgeleitet</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Calendar Color</source>
        <translation>Kalenderfarbe</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonnieren</translation>
    </message>
    <message>
        <source>URL required</source>
        <translation>URL erforderlich</translation>
    </message>
    <message>
        <source>Enter a feed URL to subscribe.</source>
        <translation>Geben Sie die URL eines Feeds ein, um ihn zu abonnieren.</translation>
    </message>
    <message>
        <source>Invalid URL</source>
        <translation>Ungültige URL</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse &quot;%1&quot;. Provide a full URL (https://, http://, or webcal://).</source>
        <translation>„%1“ konnte nicht gelesen werden. Geben Sie eine vollständige URL an (https://, http:// oder webcal://).</translation>
    </message>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>Ungültige Abonnement-URL: %1</translation>
    </message>
    <message>
        <source>New Subscription</source>
        <translation>Neues Abonnement</translation>
    </message>
    <message>
        <source>Couldn&apos;t save</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the subscription calendar.</source>
        <translation>Der Abonnement-Kalender konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Bereits abonniert</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Sie haben „%1“ bereits abonniert.</translation>
    </message>
    <message>
        <source>Reading the feed…</source>
        <translation>Feed wird gelesen…</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>Abonnieren fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>WelcomeDialog</name>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Welcome to Velmora Calendar</source>
        <translation>Willkommen bei Velmora Calendar</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Loslegen</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Konto hinzufügen…</translation>
    </message>
    <message>
        <source>We&apos;ve set up a Personal calendar so you can start adding events right away. Everything you create stays on this device unless you choose to sync it.

When you&apos;re ready, open Calendar Accounts to connect a CalDAV server (such as Nextcloud, Radicale or iCloud), subscribe to a calendar feed or public holidays, or add another local calendar.</source>
        <translation>Wir haben einen persönlichen Kalender eingerichtet, damit Sie sofort Termine eintragen können. Alles, was Sie anlegen, bleibt auf diesem Gerät, solange Sie es nicht synchronisieren.

Wenn Sie so weit sind, öffnen Sie „Kalenderkonten“, um einen CalDAV-Server (etwa Nextcloud, Radicale oder iCloud) zu verbinden, einen Kalender-Feed oder Feiertage zu abonnieren oder einen weiteren lokalen Kalender hinzuzufügen.</translation>
    </message>
</context>
<context>
    <name>WinTrayPopover</name>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Add event — e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>Termin hinzufügen — z. B. „lunch Thursday 1pm“</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Kalender öffnen</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Unbenannt)</translation>
    </message>
    <message>
        <source>No calendars yet</source>
        <translation>Noch keine Kalender</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>No upcoming events</source>
        <translation>Keine anstehenden Termine</translation>
    </message>
    <message>
        <source>Nothing scheduled in the next 24 hours.</source>
        <translation>In den nächsten 24 Stunden ist nichts geplant.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>  No more events today</source>
        <translation>  Heute keine weiteren Termine</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>  Nothing scheduled</source>
        <translation>  Nichts geplant</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>in %1 Min.</translation>
    </message>
    <message>
        <source>in %1h %2m</source>
        <translation>in %1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>in %1h</source>
        <translation>in %1 Std.</translation>
    </message>
    <message>
        <source>Today, all day</source>
        <translation>Heute, ganztägig</translation>
    </message>
    <message>
        <source>Tomorrow, all day</source>
        <translation>Morgen, ganztägig</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Alle Kalender</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New Event…</source>
        <translation>&amp;Neuer Termin…</translation>
    </message>
    <message>
        <source>&amp;Sync Now</source>
        <translation>&amp;Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Force F&amp;ull Sync…</source>
        <translation>&amp;Vollständige Synchronisierung erzwingen…</translation>
    </message>
    <message>
        <source>Re-pull every event from every account, ignoring sync tokens</source>
        <translation>Alle Termine aller Konten neu abrufen, ohne Synchronisierungstoken</translation>
    </message>
    <message>
        <source>&amp;Import ICS File…</source>
        <translation>ICS-Datei &amp;importieren…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>Toggle &amp;Sidebar</source>
        <translation>&amp;Seitenleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Compact Density</source>
        <translation>&amp;Kompakte Darstellung</translation>
    </message>
    <message>
        <source>Toggle &amp;Tasks Pane</source>
        <translation>&amp;Aufgabenbereich ein/aus</translation>
    </message>
    <message>
        <source>Toggle &amp;Reminders Pane</source>
        <translation>&amp;Erinnerungsbereich ein/aus</translation>
    </message>
    <message>
        <source>Load Sample &amp;Data</source>
        <translation>Beispiel&amp;daten laden</translation>
    </message>
    <message>
        <source>&amp;Clear Sample Data</source>
        <translation>Beispieldaten &amp;löschen</translation>
    </message>
    <message>
        <source>Send Test &amp;Notification</source>
        <translation>Test&amp;benachrichtigung senden</translation>
    </message>
    <message>
        <source>Fire a sample reminder toast to verify your desktop notification setup.</source>
        <translation>Löst eine Beispielerinnerung aus, um die Desktop-Benachrichtigungen zu prüfen.</translation>
    </message>
    <message>
        <source>&amp;What&apos;s New</source>
        <translation>&amp;Neuigkeiten</translation>
    </message>
    <message>
        <source>Send &amp;Feedback…</source>
        <translation>&amp;Feedback senden…</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>Nach &amp;Updates suchen…</translation>
    </message>
    <message>
        <source>&amp;About Velmora Calendar</source>
        <translation>Ü&amp;ber Velmora Calendar</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>Kalender anzeigen</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>Zu heute</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Next Calendar Group</source>
        <translation>Nächste Kalendergruppe</translation>
    </message>
    <message>
        <source>Previous Calendar Group</source>
        <translation>Vorherige Kalendergruppe</translation>
    </message>
    <message>
        <source>Calendar Group %1</source>
        <translation>Kalendergruppe %1</translation>
    </message>
    <message>
        <source>Show &amp;Empty Days in Agenda</source>
        <translation>&amp;Leere Tage in der Agenda zeigen</translation>
    </message>
    <message>
        <source>Command Palette</source>
        <translation>Befehlspalette</translation>
    </message>
    <message>
        <source>Detached &amp;Agenda Window</source>
        <translation>Separates &amp;Agenda-Fenster</translation>
    </message>
    <message>
        <source>Detached &amp;Tasks Window</source>
        <translation>Separates &amp;Aufgaben-Fenster</translation>
    </message>
    <message>
        <source>Detached &amp;Reminders Window</source>
        <translation>Separates &amp;Erinnerungs-Fenster</translation>
    </message>
    <message>
        <source>Calendar &amp;Accounts…</source>
        <translation>Kalender&amp;konten…</translation>
    </message>
    <message>
        <source>&amp;Weather…</source>
        <translation>&amp;Wetter…</translation>
    </message>
    <message>
        <source>Velmora &amp;Account…</source>
        <translation>Velmora-&amp;Konto…</translation>
    </message>
    <message>
        <source>Sign &amp;Out</source>
        <translation>&amp;Abmelden</translation>
    </message>
    <message>
        <source>Add &amp;Filter…</source>
        <translation>&amp;Filter hinzufügen…</translation>
    </message>
    <message>
        <source>Add Calendar &amp;Group…</source>
        <translation>Kalender&amp;gruppe hinzufügen…</translation>
    </message>
    <message>
        <source>Manage Calendar Gr&amp;oups…</source>
        <translation>Kalendergrupp&amp;en verwalten…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Filter verwalten…</translation>
    </message>
    <message>
        <source>&amp;Find Events…</source>
        <translation>Termine &amp;suchen…</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous Week</source>
        <translation>Vorherige Woche</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Day View</source>
        <translation>Tagesansicht</translation>
    </message>
    <message>
        <source>Days View</source>
        <translation>Mehrtagesansicht</translation>
    </message>
    <message>
        <source>Week View</source>
        <translation>Wochenansicht</translation>
    </message>
    <message>
        <source>Grid View</source>
        <translation>Rasteransicht</translation>
    </message>
    <message>
        <source>Month View</source>
        <translation>Monatsansicht</translation>
    </message>
    <message>
        <source>Year View</source>
        <translation>Jahresansicht</translation>
    </message>
    <message numerus="yes">
        <source>Days View, %n Day(s)</source>
        <translation>
            <numerusform>Mehrtagesansicht, %n Tag</numerusform>
            <numerusform>Mehrtagesansicht, %n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Export Agenda PDF…</source>
        <translation>Agenda als PDF &amp;exportieren…</translation>
    </message>
    <message>
        <source>&amp;Invitations… (%1)</source>
        <translation>&amp;Einladungen… (%1)</translation>
    </message>
    <message>
        <source>New &amp;Task…</source>
        <translation>Neue &amp;Aufgabe…</translation>
    </message>
    <message>
        <source>Quick &amp;Add…</source>
        <translation>Schnell &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>Type an event in plain English (&quot;lunch Thursday 1pm&quot;)</source>
        <translation>Einen Termin in einfachem Englisch eingeben („lunch Thursday 1pm“)</translation>
    </message>
    <message>
        <source>Manage Te&amp;mplates…</source>
        <translation>&amp;Vorlagen verwalten…</translation>
    </message>
    <message>
        <source>&amp;Invitations…</source>
        <translation>&amp;Einladungen…</translation>
    </message>
</context>
</TS>
