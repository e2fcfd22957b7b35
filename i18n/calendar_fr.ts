<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AccountFormDialog</name>
    <message>
        <source>Zoho Calendar</source>
        <translation>Zoho Calendar</translation>
    </message>
    <message>
        <source>Use your Zoho password, or an app-specific password if 2FA is enabled. Generate one at Zoho Account &gt; Security &gt; App Passwords.</source>
        <translation>Utilisez votre mot de passe Zoho ou, si la validation en deux étapes est activée, un mot de passe d’application. Créez-le dans Zoho Account &gt; Security &gt; App Passwords.</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>iCloud</translation>
    </message>
    <message>
        <source>iCloud requires an app-specific password. Generate one at %1 &gt; Sign-In and Security &gt; App-Specific Passwords.</source>
        <translation>iCloud exige un mot de passe pour application. Créez-le dans %1 &gt; Connexion et sécurité &gt; Mots de passe pour applications.</translation>
    </message>
    <message>
        <source>CalDAV</source>
        <translation>CalDAV</translation>
    </message>
    <message>
        <source>Google Calendar</source>
        <translation>Google Agenda</translation>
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
        <translation>Abonnement Webcal</translation>
    </message>
    <message>
        <source>Manual only</source>
        <translation>Manuelle uniquement</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>Toutes les 5 minutes</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>Toutes les 15 minutes</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Toutes les 30 minutes</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Toutes les heures</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>Toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once a day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message numerus="yes">
        <source>Every %n minute(s)</source>
        <translation>
            <numerusform>Toutes les %n minute</numerusform>
            <numerusform>Toutes les %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Modifier le compte</translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation>Fournisseur :</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Nom du compte</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>URL du serveur</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d’utilisateur</translation>
    </message>
    <message>
        <source>(unchanged, type to replace)</source>
        <translation>(inchangé, saisissez pour remplacer)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>App password</source>
        <translation>Mot de passe d’application</translation>
    </message>
    <message>
        <source>Allow unencrypted connection (http)</source>
        <translation>Autoriser la connexion non chiffrée (http)</translation>
    </message>
    <message>
        <source>This server does not use encryption. Untick to refuse sending your password over plain http.</source>
        <translation>Ce serveur n’utilise pas de chiffrement. Décochez pour refuser l’envoi de votre mot de passe en http non chiffré.</translation>
    </message>
    <message>
        <source>Sync interval</source>
        <translation>Intervalle de synchronisation</translation>
    </message>
    <message>
        <source>The password is stored in your platform&apos;s secure credential store, not in the app&apos;s database.</source>
        <translation>Le mot de passe est conservé dans le magasin sécurisé d’identifiants du système, pas dans la base de données de l’application.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Missing field</source>
        <translation>Champ manquant</translation>
    </message>
    <message>
        <source>Account name is required.</source>
        <translation>Le nom du compte est obligatoire.</translation>
    </message>
    <message>
        <source>Server URL and username are required.</source>
        <translation>L’URL du serveur et le nom d’utilisateur sont obligatoires.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>Impossible d’enregistrer le compte.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Mot de passe non enregistré</translation>
    </message>
    <message>
        <source>(reading the system keyring…)</source>
        <translation>(lecture du trousseau du système…)</translation>
    </message>
    <message>
        <source>(the system keyring is locked; type to replace)</source>
        <translation>(le trousseau du système est verrouillé ; saisissez pour remplacer)</translation>
    </message>
    <message>
        <source>(the system keyring did not answer; type to replace)</source>
        <translation>(le trousseau du système n’a pas répondu ; saisissez pour remplacer)</translation>
    </message>
    <message>
        <source>(no system keyring is available to keep it)</source>
        <translation>(aucun trousseau du système n’est disponible pour le conserver)</translation>
    </message>
    <message>
        <source>Invalid server URL</source>
        <translation>URL du serveur non valide</translation>
    </message>
    <message>
        <source>Enter the server&apos;s address with its host name, such as https://dav.example.com/dav/.</source>
        <translation>Saisissez l&apos;adresse du serveur avec son nom d&apos;hôte, par exemple https://dav.example.com/dav/.</translation>
    </message>
    <message>
        <source>Account removed</source>
        <translation>Compte supprimé</translation>
    </message>
    <message>
        <source>This account was removed while the form was open. Nothing was saved.</source>
        <translation>Ce compte a été supprimé pendant que le formulaire était ouvert. Rien n&apos;a été enregistré.</translation>
    </message>
    <message>
        <source>Some calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Certains calendriers de ce compte se trouvent sur %1 et non sur le serveur saisi. Votre mot de passe y sera aussi envoyé. Continuer ?</translation>
    </message>
    <message>
        <source>Nothing was sent to %1.</source>
        <translation>Rien n’a été envoyé à %1.</translation>
    </message>
    <message>
        <source>%1 The account was not changed.</source>
        <translation>%1 Le compte n’a pas été modifié.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>server URL</source>
        <translation>URL du serveur</translation>
    </message>
    <message>
        <source>username</source>
        <translation>nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>calendar home</source>
        <translation>dossier des calendriers</translation>
    </message>
    <message>
        <source>principal address</source>
        <translation>adresse principale</translation>
    </message>
    <message>
        <source>sync interval</source>
        <translation>intervalle de synchronisation</translation>
    </message>
    <message>
        <source>color</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>sync setting</source>
        <translation>réglage de synchronisation</translation>
    </message>
    <message>
        <source>state</source>
        <translation>état</translation>
    </message>
    <message>
        <source>trusted certificate</source>
        <translation>certificat de confiance</translation>
    </message>
    <message>
        <source>password</source>
        <translation>mot de passe</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Modifié ailleurs</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Pendant que ce formulaire était ouvert, %1 de ce compte a été modifié ailleurs (par une synchronisation ou un autre appareil). Enregistrer vos modifications par-dessus ?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows what was changed elsewhere.</source>
        <translation>Rien n&apos;a été enregistré. Le formulaire affiche maintenant ce qui a été modifié ailleurs.</translation>
    </message>
    <message>
        <source>While this form was open, this account&apos;s username or stored password changed elsewhere, so the stored password is not sent to the new server. Type the password for the new server to save. The account was not changed.</source>
        <translation>Pendant que ce formulaire était ouvert, le nom d&apos;utilisateur ou le mot de passe enregistré de ce compte a été modifié ailleurs : le mot de passe enregistré n&apos;est donc pas envoyé au nouveau serveur. Saisissez le mot de passe du nouveau serveur pour enregistrer. Le compte n&apos;a pas été modifié.</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). The password you typed is for %2 on %3, as this form shows. Save that address with your password? No keeps the address changed elsewhere and does not store your password.</source>
        <translation>Pendant que ce formulaire était ouvert, %1 de ce compte a été modifié ailleurs (par une synchronisation ou un autre appareil). Le mot de passe que vous avez saisi est celui de %2 sur %3, comme l&apos;affiche ce formulaire. Enregistrer cette adresse avec votre mot de passe ? « Non » conserve l&apos;adresse modifiée ailleurs et n&apos;enregistre pas votre mot de passe.</translation>
    </message>
</context>
<context>
    <name>AccountState</name>
    <message>
        <source>Password missing</source>
        <translation>Mot de passe manquant</translation>
    </message>
    <message>
        <source>Sign in required</source>
        <translation>Connexion requise</translation>
    </message>
    <message>
        <source>Confirm connection</source>
        <translation>Confirmer la connexion</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>Supprimé sur un autre appareil</translation>
    </message>
</context>
<context>
    <name>AgendaEventRow</name>
    <message>
        <source>All-day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>until</source>
        <comment>above the end time of an event that began the day before</comment>
        <translation>jusqu’à</translation>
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
        <translation>Aucun événement à venir</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Modifier le filtre « %1 »…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Créer un filtre à partir de l&apos;événement…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marquer comme non terminée</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marquer comme terminée</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Supprimer la tâche ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>Supprimer « %1 » ? Cette action est irréversible.</translation>
    </message>
</context>
<context>
    <name>AgendaTaskRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
</context>
<context>
    <name>AllDayStrip</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n autre</numerusform>
            <numerusform>+%n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>journée</translation>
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
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Failed to initialize the database.

Data directory: %1

Please check file permissions and try again.</source>
        <translation>Impossible d’initialiser la base de données.

Dossier de données : %1

Vérifiez les autorisations des fichiers et réessayez.</translation>
    </message>
    <message>
        <source>The calendar could not open its database.</source>
        <translation>Le calendrier n’a pas pu ouvrir sa base de données.</translation>
    </message>
    <message>
        <source>The file calendar.db in %1 is not a calendar database.

Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.</source>
        <translation>Le fichier calendar.db dans %1 n’est pas une base de données de calendrier.

Déplacez-le, ou indiquez un autre dossier dans CALENDAR_DATA_DIR, puis relancez.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is damaged.

Restore calendar.db from a backup, or move it away to start with an empty calendar.</source>
        <translation>La base de données du calendrier dans %1 est endommagée.

Restaurez calendar.db depuis une sauvegarde, ou déplacez-le pour commencer avec un calendrier vide.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is locked by another program.

Close the other program and start again.</source>
        <translation>La base de données du calendrier dans %1 est verrouillée par un autre programme.

Fermez l’autre programme puis relancez.</translation>
    </message>
    <message>
        <source>The calendar database in %1 was written by a newer version of Velmora Calendar.

Install the newer version to open it.</source>
        <translation>La base de données du calendrier dans %1 a été écrite par une version plus récente de Velmora Calendar.

Installez cette version pour l’ouvrir.</translation>
    </message>
    <message>
        <source>The calendar database in %1 is read-only, so nothing you enter could be saved.

Make the folder and calendar.db writable for your user and start again.</source>
        <translation>La base de données du calendrier dans %1 est en lecture seule : rien de ce que vous saisissez ne pourrait être enregistré.

Rendez le dossier et calendar.db accessibles en écriture à votre utilisateur, puis relancez.</translation>
    </message>
    <message>
        <source>The data folder %1 does not exist and could not be created.

Check CALENDAR_DATA_DIR and the rights on the folders above it.</source>
        <translation>Le dossier de données %1 n’existe pas et n’a pas pu être créé.

Vérifiez CALENDAR_DATA_DIR et les droits des dossiers parents.</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and none is set (DISPLAY, WAYLAND_DISPLAY).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>Le calendrier a besoin d’un affichage pour sa fenêtre, et aucun n’est défini (DISPLAY, WAYLAND_DISPLAY).
Lancez-le depuis une session de bureau, ou définissez DISPLAY sur un serveur X en cours d’exécution, par exemple un serveur lancé avec Xvfb.</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and the display %1 could not be reached (no X server answers there, or it does not let this user in).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>Le calendrier a besoin d&apos;un affichage pour sa fenêtre, et l&apos;affichage %1 n&apos;a pas pu être joint (aucun serveur X n&apos;y répond, ou il refuse cet utilisateur).
Lancez-le depuis une session de bureau, ou faites pointer DISPLAY vers un serveur X en marche, par exemple un serveur lancé avec Xvfb.</translation>
    </message>
</context>
<context>
    <name>CalDavAccess</name>
    <message>
        <source>Certificate refused: the server&apos;s certificate was not trusted, so nothing was sent to it.</source>
        <translation>Certificat refusé : le certificat du serveur n&apos;a pas été approuvé, rien ne lui a donc été envoyé.</translation>
    </message>
    <message>
        <source>The password could not be stored: no system keyring (Secret Service) is available. Set one up, or start it, and save again.</source>
        <translation>Le mot de passe n’a pas pu être enregistré : aucun trousseau système (Secret Service) n’est disponible. Configurez-en un, ou démarrez-le, puis enregistrez à nouveau.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring did not answer. Save again once it answers.</source>
        <translation>Le mot de passe n’a pas pu être enregistré : le trousseau système n’a pas répondu. Enregistrez à nouveau dès qu’il répond.</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring refused it (it may be locked). Unlock it and save again.</source>
        <translation>Le mot de passe n’a pas pu être enregistré : le trousseau système l’a refusé (il est peut-être verrouillé). Déverrouillez-le et enregistrez à nouveau.</translation>
    </message>
    <message>
        <source>The account no longer exists.</source>
        <translation>Le compte n’existe plus.</translation>
    </message>
    <message>
        <source>The account changed while its password was read, so nothing was sent to the server. Try again.</source>
        <translation>Le compte a changé pendant la lecture de son mot de passe ; rien n’a donc été envoyé au serveur. Réessayez.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring did not answer. Try again once it answers.</source>
        <translation>Le mot de passe n’a pas pu être lu : le trousseau du système n’a pas répondu. Réessayez lorsqu’il répondra.</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring is locked. Unlock it and try again.</source>
        <translation>Le mot de passe n’a pas pu être lu : le trousseau du système est verrouillé. Déverrouillez-le et réessayez.</translation>
    </message>
    <message>
        <source>The password could not be read: no system keyring (Secret Service) is available. Set one up, or start it, and enter the password again.</source>
        <translation>Le mot de passe n’a pas pu être lu : aucun trousseau du système (Secret Service) n’est disponible. Configurez-en un, ou démarrez-le, puis saisissez de nouveau le mot de passe.</translation>
    </message>
</context>
<context>
    <name>CalDavCertificateDialog</name>
    <message>
        <source>Untrusted certificate</source>
        <translation>Certificat non approuvé</translation>
    </message>
    <message>
        <source>Trust this certificate?</source>
        <translation>Faire confiance à ce certificat ?</translation>
    </message>
    <message>
        <source>%1:%2 presented a TLS certificate that doesn&apos;t chain to a trusted root. Review it before trusting it, anyone with this fingerprint can impersonate the server.</source>
        <translation>%1:%2 a présenté un certificat TLS qui ne remonte pas à une racine de confiance. Examinez-le avant de lui faire confiance : quiconque possède cette empreinte peut se faire passer pour le serveur.</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(inconnu)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation>Émetteur</translation>
    </message>
    <message>
        <source>Valid from</source>
        <translation>Valide du</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>Valide jusqu’au</translation>
    </message>
    <message>
        <source>Name matches host</source>
        <translation>Le nom correspond à l’hôte</translation>
    </message>
    <message>
        <source>No, issued for another name</source>
        <translation>Non, émis pour un autre nom</translation>
    </message>
    <message>
        <source>Yes, issued for %1</source>
        <translation>Oui, émis pour %1</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erreurs</translation>
    </message>
    <message>
        <source>Only trust this certificate if you control the server and recognize the fingerprint. Trusting a malicious certificate gives attackers full access to your calendar data.</source>
        <translation>Ne faites confiance à ce certificat que si vous contrôlez le serveur et reconnaissez l’empreinte. Faire confiance à un certificat malveillant donne aux attaquants un accès complet à vos données de calendrier.</translation>
    </message>
    <message>
        <source>Trust certificate</source>
        <translation>Faire confiance au certificat</translation>
    </message>
</context>
<context>
    <name>CalDavClient</name>
    <message>
        <source>Only http:// and https:// addresses can be used.</source>
        <translation>Seules les adresses http:// et https:// peuvent être utilisées.</translation>
    </message>
    <message>
        <source>Plain http:// would send your password unencrypted. Use an https:// address.</source>
        <translation>Le http:// non chiffré enverrait votre mot de passe en clair. Utilisez une adresse https://.</translation>
    </message>
    <message>
        <source>The server&apos;s reply is larger than %1 MB.</source>
        <translation>La réponse du serveur dépasse %1 Mo.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Le serveur n’a pas répondu en %n seconde.</numerusform>
            <numerusform>Le serveur n’a pas répondu en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server sent an unusable ETag.</source>
        <translation>Le serveur a envoyé un ETag inutilisable.</translation>
    </message>
    <message numerus="yes">
        <source>The server did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>Le serveur n&apos;a pas terminé sa réponse en %n seconde.</numerusform>
            <numerusform>Le serveur n&apos;a pas terminé sa réponse en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be decompressed.</source>
        <translation>La réponse du serveur n&apos;a pas pu être décompressée.</translation>
    </message>
    <message>
        <source>Nothing was sent to %1: the account&apos;s password goes only to its own server.</source>
        <translation>Rien n&apos;a été envoyé à %1 : le mot de passe du compte ne va qu&apos;à son propre serveur.</translation>
    </message>
</context>
<context>
    <name>CalDavConnectionDialog</name>
    <message>
        <source>Add CalDAV Server</source>
        <translation>Ajouter un serveur CalDAV</translation>
    </message>
    <message>
        <source>Connect to a CalDAV server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho, ...). Enter the server URL or your account URL, discovery will find your calendars from there.</source>
        <translation>Connectez-vous à un serveur CalDAV (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho…). Saisissez l’URL du serveur ou de votre compte ; la découverte trouvera vos calendriers à partir de là.</translation>
    </message>
    <message>
        <source>Your username or email</source>
        <translation>Votre nom d’utilisateur ou e-mail</translation>
    </message>
    <message>
        <source>e.g. Work Nextcloud</source>
        <translation>p. ex. Nextcloud du travail</translation>
    </message>
    <message>
        <source>&amp;Server URL:</source>
        <translation>URL du &amp;serveur :</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>Nom d’&amp;utilisateur :</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Mot de passe :</translation>
    </message>
    <message>
        <source>&amp;Account name:</source>
        <translation>Nom du &amp;compte :</translation>
    </message>
    <message>
        <source>Discover Calendars</source>
        <translation>Découvrir les calendriers</translation>
    </message>
    <message>
        <source>Add Calendars</source>
        <translation>Ajouter les calendriers</translation>
    </message>
    <message>
        <source>Enter the server URL and your username first.</source>
        <translation>Saisissez d’abord l’URL du serveur et votre nom d’utilisateur.</translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation>Connexion non chiffrée</translation>
    </message>
    <message>
        <source>This server does not use encryption. Your password and calendar data would travel over the network readable by anyone on the way. Connect anyway?</source>
        <translation>Ce serveur n’utilise pas de chiffrement. Votre mot de passe et vos données de calendrier circuleraient sur le réseau lisibles par n’importe qui en chemin. Se connecter quand même ?</translation>
    </message>
    <message>
        <source>Connection cancelled. Use an https:// address.</source>
        <translation>Connexion annulée. Utilisez une adresse https://.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message numerus="yes">
        <source>Found %n calendar(s). Pick which to add.</source>
        <translation>
            <numerusform>%n calendrier trouvé. Choisissez ceux à ajouter.</numerusform>
            <numerusform>%n calendriers trouvés. Choisissez ceux à ajouter.</numerusform>
        </translation>
    </message>
    <message>
        <source>Certificate trusted. Retrying…</source>
        <translation>Certificat approuvé. Nouvelle tentative…</translation>
    </message>
    <message>
        <source>Connection cancelled, certificate not trusted.</source>
        <translation>Connexion annulée, certificat non approuvé.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>Discover first</source>
        <translation>Lancez d’abord la découverte</translation>
    </message>
    <message>
        <source>Click &quot;Discover Calendars&quot; before saving.</source>
        <translation>Cliquez sur « Découvrir les calendriers » avant d’enregistrer.</translation>
    </message>
    <message>
        <source>Pick at least one</source>
        <translation>Choisissez-en au moins un</translation>
    </message>
    <message>
        <source>Select one or more calendars to add.</source>
        <translation>Sélectionnez un ou plusieurs calendriers à ajouter.</translation>
    </message>
    <message>
        <source>Already added</source>
        <translation>Déjà ajouté</translation>
    </message>
    <message>
        <source>This server is already added as &quot;%1&quot;. Its calendars are already available — no need to add it again.</source>
        <translation>Ce serveur est déjà ajouté sous le nom « %1 ». Ses calendriers sont déjà disponibles — inutile de l’ajouter à nouveau.</translation>
    </message>
    <message>
        <source>CalDAV (%1)</source>
        <translation>CalDAV (%1)</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>Impossible d’enregistrer le compte.</translation>
    </message>
    <message>
        <source>%1 (on %2)</source>
        <translation>%1 (sur %2)</translation>
    </message>
    <message>
        <source>Calendars on another server</source>
        <translation>Calendriers sur un autre serveur</translation>
    </message>
    <message>
        <source>Some of the chosen calendars are on %1, not on the server you entered. Your password will be sent there too. Add them?</source>
        <translation>Certains des calendriers choisis se trouvent sur %1 et non sur le serveur saisi. Votre mot de passe y sera aussi envoyé. Les ajouter ?</translation>
    </message>
    <message>
        <source>The calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>Les calendriers de ce compte se trouvent sur %1 et non sur le serveur saisi. Votre mot de passe y sera aussi envoyé. Continuer ?</translation>
    </message>
    <message>
        <source>Storing the password…</source>
        <translation>Enregistrement du mot de passe…</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Mot de passe non enregistré</translation>
    </message>
</context>
<context>
    <name>CalDavDiscovery</name>
    <message>
        <source>Enter a CalDAV URL starting with http:// or https://</source>
        <translation>Saisissez une URL CalDAV commençant par http:// ou https://</translation>
    </message>
    <message>
        <source>The server rejected the username or password.</source>
        <translation>Le serveur a refusé le nom d’utilisateur ou le mot de passe.</translation>
    </message>
    <message>
        <source>Could not find a CalDAV account on that server. Check the URL.</source>
        <translation>Aucun compte CalDAV trouvé sur ce serveur. Vérifiez l’URL.</translation>
    </message>
    <message>
        <source>The server pointed to %1. Try that address instead.</source>
        <translation>Le serveur a renvoyé vers %1. Essayez plutôt cette adresse.</translation>
    </message>
    <message>
        <source>Could not reach the server: %1</source>
        <translation>Impossible de joindre le serveur : %1</translation>
    </message>
    <message>
        <source>Lost connection during calendar-home-set discovery: %1</source>
        <translation>Connexion perdue lors de la recherche de l’ensemble d’accueil des calendriers : %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during home-set discovery.</source>
        <translation>Le serveur a renvoyé HTTP %1 lors de la recherche de l’ensemble d’accueil.</translation>
    </message>
    <message>
        <source>Lost connection during calendar enumeration: %1</source>
        <translation>Connexion perdue lors de l’énumération des calendriers : %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during calendar enumeration.</source>
        <translation>Le serveur a renvoyé HTTP %1 lors de l’énumération des calendriers.</translation>
    </message>
    <message>
        <source>No calendars found at the discovered home set.</source>
        <translation>Aucun calendrier trouvé dans l’ensemble d’accueil découvert.</translation>
    </message>
    <message>
        <source>Your calendars are on another server, %1, which has not been confirmed for this account.</source>
        <translation>Vos calendriers se trouvent sur un autre serveur, %1, qui n’a pas été confirmé pour ce compte.</translation>
    </message>
</context>
<context>
    <name>CalDavSyncClient</name>
    <message>
        <source>Network error: %1</source>
        <translation>Erreur réseau : %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during ctag check</source>
        <translation>Le serveur a répondu HTTP %1 lors de la vérification du ctag</translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be read.</source>
        <translation>La réponse du serveur n&apos;a pas pu être lue.</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>Le serveur a répondu HTTP %1</translation>
    </message>
    <message>
        <source>The calendar could not be saved.</source>
        <translation>Le calendrier n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Push error: %1</source>
        <translation>Erreur d&apos;envoi : %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 pushing &quot;%2&quot;</source>
        <translation>Le serveur a répondu HTTP %1 à l&apos;envoi de « %2 »</translation>
    </message>
    <message>
        <source>Network error during task pull: %1</source>
        <translation>Erreur réseau lors de la récupération des tâches : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to your local task list: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>« %1 » a été déplacée dans votre liste de tâches locale : ce calendrier n&apos;accepte pas les tâches. La prise en charge des tâches y a été désactivée.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was rejected: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>« %1 » a été refusée : ce calendrier n&apos;accepte pas les tâches. La prise en charge des tâches y a été désactivée.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not the one trusted for this account, so &quot;%1&quot; was not synced. Review the certificate in Calendar Accounts: choose &quot;Refresh calendars&quot; in the account&apos;s menu.</source>
        <translation>Le certificat du serveur n&apos;est pas celui approuvé pour ce compte, « %1 » n&apos;a donc pas été synchronisé. Vérifiez le certificat dans Comptes de calendrier : choisissez « Actualiser les calendriers » dans le menu du compte.</translation>
    </message>
    <message>
        <source>1 change on the server was replaced by yours</source>
        <translation>1 modification sur le serveur a été remplacée par la vôtre</translation>
    </message>
    <message>
        <source>%1 changes on the server were replaced by yours</source>
        <translation>%1 modifications sur le serveur ont été remplacées par les vôtres</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the server could not be read; they were left as they were.</source>
        <translation>
            <numerusform>%n événement du serveur n’a pas pu être lu ; il a été laissé tel quel.</numerusform>
            <numerusform>%n événements du serveur n’ont pas pu être lus ; ils ont été laissés tels quels.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>« %1 » a été modifié sur le serveur ; il n’a donc pas été supprimé.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>« %1 » a été supprimé sur le serveur ; vos modifications l’ont rétabli.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: %2</source>
        <translation>« %1 » n’a pas été envoyé : %2</translation>
    </message>
    <message>
        <source>The server&apos;s reply nests its elements more than %1 levels deep and was not read.</source>
        <translation>La réponse du serveur imbrique ses éléments sur plus de %1 niveaux et n&apos;a pas été lue.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: it changed on the server again during the sync.</source>
        <translation>« %1 » n’a pas été envoyé : il a de nouveau été modifié sur le serveur pendant la synchronisation.</translation>
    </message>
    <message>
        <source>The server says &quot;%1&quot; moved to another host, %2. The move was not followed, so nothing was sent there.</source>
        <translation>Le serveur indique que « %1 » a été déplacé vers un autre hôte, %2. Ce déplacement n’a pas été suivi : rien n’y a été envoyé.</translation>
    </message>
</context>
<context>
    <name>CalendarChanges</name>
    <message>
        <source>Deleted &quot;%1&quot;</source>
        <translation>« %1 » supprimé</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Durée de « %1 » modifiée</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>« %1 » déplacé</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; was changed elsewhere since, so it stays as it is.</source>
        <translation>Impossible d’annuler : « %1 » a été modifié ailleurs depuis, il reste donc tel quel.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a read-only calendar: its events can&apos;t be changed or deleted here.</source>
        <translation>« %1 » est un calendrier en lecture seule : ses événements ne peuvent pas être modifiés ni supprimés ici.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: the calendar of &quot;%1&quot; was removed, so it stays as it is.</source>
        <translation>Impossible d’annuler : le calendrier de &quot;%1&quot; a été supprimé, il reste donc tel quel.</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; could not be stored, so it stays as it is.</source>
        <translation>Impossible d’annuler : &quot;%1&quot; n’a pas pu être enregistré, il reste donc tel quel.</translation>
    </message>
</context>
<context>
    <name>CalendarCheckList</name>
    <message>
        <source>%1 (hidden)</source>
        <translation>%1 (masqué)</translation>
    </message>
</context>
<context>
    <name>CalendarFormDialog</name>
    <message>
        <source>Add Calendar</source>
        <translation>Ajouter un calendrier</translation>
    </message>
    <message>
        <source>Add Calendar to %1</source>
        <translation>Ajouter un calendrier à %1</translation>
    </message>
    <message>
        <source>Edit Calendar</source>
        <translation>Modifier le calendrier</translation>
    </message>
    <message>
        <source>Create a calendar stored on this device.</source>
        <translation>Créez un calendrier enregistré sur cet appareil.</translation>
    </message>
    <message>
        <source>Create a new calendar on the CalDAV server. The server must allow MKCALENDAR for your user; if it refuses, the calendar will not be created.</source>
        <translation>Créez un nouveau calendrier sur le serveur CalDAV. Le serveur doit autoriser MKCALENDAR pour votre utilisateur ; s’il refuse, le calendrier ne sera pas créé.</translation>
    </message>
    <message>
        <source>e.g. Personal, Work, Family</source>
        <translation>p. ex. Personnel, Travail, Famille</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom :</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Couleur :</translation>
    </message>
    <message>
        <source>Allow tasks on this calendar</source>
        <translation>Autoriser les tâches dans ce calendrier</translation>
    </message>
    <message>
        <source>Store tasks here even if the server doesn&apos;t advertise task support. Enable only if your provider (such as Fastmail) accepts tasks.</source>
        <translation>Enregistrer des tâches ici même si le serveur n’annonce pas leur prise en charge. N’activez cette option que si votre fournisseur (comme Fastmail) accepte les tâches.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nom obligatoire</translation>
    </message>
    <message>
        <source>Please enter a name for the calendar.</source>
        <translation>Veuillez saisir un nom pour le calendrier.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not create the local account row.</source>
        <translation>Impossible de créer le compte local.</translation>
    </message>
    <message>
        <source>Could not save the calendar.</source>
        <translation>Impossible d’enregistrer le calendrier.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Mot de passe manquant</translation>
    </message>
    <message>
        <source>No saved password for this account. Edit the account first to re-enter your credentials.</source>
        <translation>Aucun mot de passe enregistré pour ce compte. Modifiez d’abord le compte pour saisir à nouveau vos identifiants.</translation>
    </message>
    <message>
        <source>Creating calendar on server…</source>
        <translation>Création du calendrier sur le serveur…</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Erreur réseau : %1</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). Your account may not have permission to create calendars on this server.</source>
        <translation>Le serveur a refusé (HTTP %1). Votre compte n’a peut-être pas le droit de créer des calendriers sur ce serveur.</translation>
    </message>
    <message>
        <source>Server returned success but the new calendar isn&apos;t reachable. This server may not support MKCALENDAR.</source>
        <translation>Le serveur a indiqué un succès, mais le nouveau calendrier est inaccessible. Ce serveur ne prend peut-être pas en charge MKCALENDAR.</translation>
    </message>
    <message>
        <source>Created on server, but couldn&apos;t save locally. Run sync to recover.</source>
        <translation>Créé sur le serveur, mais impossible de l’enregistrer localement. Lancez une synchronisation pour le récupérer.</translation>
    </message>
    <message>
        <source>Account missing</source>
        <translation>Compte introuvable</translation>
    </message>
    <message>
        <source>Could not find the parent account.</source>
        <translation>Impossible de trouver le compte parent.</translation>
    </message>
    <message>
        <source>Saving changes to server…</source>
        <translation>Enregistrement des modifications sur le serveur…</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). You may not have permission to rename or recolour this calendar.</source>
        <translation>Le serveur a refusé (HTTP %1). Vous n’avez peut-être pas le droit de renommer ce calendrier ou d’en changer la couleur.</translation>
    </message>
    <message>
        <source>Saved on server, but couldn&apos;t update locally.</source>
        <translation>Enregistré sur le serveur, mais impossible de mettre à jour localement.</translation>
    </message>
    <message>
        <source>Checking whether this calendar accepts tasks…</source>
        <translation>Vérification de la prise en charge des tâches par ce calendrier…</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify task support: %1</source>
        <translation>Impossible de vérifier la prise en charge des tâches : %1</translation>
    </message>
    <message>
        <source>This calendar does not accept tasks (server returned HTTP %1).</source>
        <translation>Ce calendrier n’accepte pas les tâches (le serveur a répondu HTTP %1).</translation>
    </message>
    <message>
        <source>Pick a calendar color</source>
        <translation>Choisir une couleur de calendrier</translation>
    </message>
    <message>
        <source>Reading the password from the system keyring…</source>
        <translation>Lecture du mot de passe dans le trousseau du système…</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>color</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>task setting</source>
        <translation>réglage des tâches</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Modifié ailleurs</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this calendar changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>Pendant que ce formulaire était ouvert, %1 de ce calendrier a été modifié ailleurs (par une synchronisation ou un autre appareil). Enregistrer vos modifications par-dessus ?</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows the calendar as it is stored.</source>
        <translation>Rien n&apos;a été enregistré. Le formulaire affiche maintenant le calendrier tel qu&apos;il est enregistré.</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find an event or run a command — today, goto, view, new, resync…</source>
        <translation>Rechercher un événement ou lancer une commande — today, goto, view, new, resync…</translation>
    </message>
    <message>
        <source>today</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Snap the calendar to today</source>
        <translation>Ramener le calendrier à aujourd’hui</translation>
    </message>
    <message>
        <source>goto YYYY-MM-DD</source>
        <translation>goto AAAA-MM-JJ</translation>
    </message>
    <message>
        <source>Jump to a specific date in Day view</source>
        <translation>Aller à une date précise en vue Jour</translation>
    </message>
    <message>
        <source>view &lt;mode|name&gt;</source>
        <translation>view &lt;mode|nom&gt;</translation>
    </message>
    <message>
        <source>Switch view mode (day/week/grid/month/year) or active calendar group</source>
        <translation>Changer de mode d’affichage (day/week/grid/month/year) ou de groupe de calendriers actif</translation>
    </message>
    <message>
        <source>new &lt;event description&gt;</source>
        <translation>new &lt;description de l’événement&gt;</translation>
    </message>
    <message>
        <source>Quick-add an event using the NL parser</source>
        <translation>Ajout rapide d’un événement en langage naturel</translation>
    </message>
    <message>
        <source>resync</source>
        <translation>resync</translation>
    </message>
    <message>
        <source>Pull + push every CalDAV calendar</source>
        <translation>Récupérer et envoyer tous les calendriers CalDAV</translation>
    </message>
    <message>
        <source>notifytest</source>
        <translation>notifytest</translation>
    </message>
    <message>
        <source>Fire a test tray notification (verifies the pipeline)</source>
        <translation>Envoyer une notification de test (vérifie la chaîne)</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Switch to Day view</source>
        <translation>Passer à la vue Jour</translation>
    </message>
    <message>
        <source>week</source>
        <translation>week</translation>
    </message>
    <message>
        <source>Switch to Week view (locale-bracketed 7 days)</source>
        <translation>Passer à la vue Semaine (7 jours selon les paramètres régionaux)</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Switch to Days view (sliding window)</source>
        <translation>Passer à la vue Jours (fenêtre glissante)</translation>
    </message>
    <message>
        <source>grid</source>
        <translation>grid</translation>
    </message>
    <message>
        <source>Switch to Grid view</source>
        <translation>Passer à la vue Grille</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>Switch to Month view</source>
        <translation>Passer à la vue Mois</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>Switch to Year view</source>
        <translation>Passer à la vue Année</translation>
    </message>
    <message>
        <source>3day</source>
        <translation>3day</translation>
    </message>
    <message>
        <source>Days view, 3-day sliding window</source>
        <translation>Vue Jours, fenêtre glissante de 3 jours</translation>
    </message>
    <message>
        <source>5day</source>
        <translation>5day</translation>
    </message>
    <message>
        <source>Days view, 5-day sliding window</source>
        <translation>Vue Jours, fenêtre glissante de 5 jours</translation>
    </message>
    <message>
        <source>10day</source>
        <translation>10day</translation>
    </message>
    <message>
        <source>Days view, 10-day medium-term horizon</source>
        <translation>Vue Jours, horizon à moyen terme de 10 jours</translation>
    </message>
    <message>
        <source>14day</source>
        <translation>14day</translation>
    </message>
    <message>
        <source>Days view, 14-day fortnight horizon</source>
        <translation>Vue Jours, horizon de 14 jours</translation>
    </message>
    <message>
        <source>%1   —   %2</source>
        <translation>%1   —   %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>toute la journée</translation>
    </message>
    <message>
        <source>Event: %1   —   %2 · %3</source>
        <translation>Événement : %1   —   %2 · %3</translation>
    </message>
</context>
<context>
    <name>DateTimePicker</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 hr %2 min</source>
        <translation>%1 h %2 min</translation>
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
        <translation>Rappels — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedTasksWindow</name>
    <message>
        <source>Tasks — Velmora Calendar</source>
        <translation>Tâches — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>EventActions</name>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>Modifier le filtre « %1 »…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>Créer un filtre à partir de l’événement…</translation>
    </message>
    <message>
        <source>Delete event?</source>
        <translation>Supprimer l’événement ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can undo with %2.</source>
        <translation>Supprimer « %1 » ? Vous pouvez annuler avec %2.</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>Can&apos;t delete event</source>
        <translation>Impossible de supprimer l’événement</translation>
    </message>
</context>
<context>
    <name>EventDetailsPopover</name>
    <message>
        <source>Unknown calendar</source>
        <translation>Calendrier inconnu</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the change — see log.</source>
        <translation>Impossible d&apos;enregistrer la modification — voir le journal.</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Tâche sans titre)</translation>
    </message>
    <message>
        <source>Linked task:</source>
        <translation>Tâche liée :</translation>
    </message>
    <message>
        <source>Organizer: %1</source>
        <translation>Organisateur : %1</translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation>%1 (copie)</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
</context>
<context>
    <name>EventFormDialog</name>
    <message>
        <source>Edit Event</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Modifier l’événement</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>From template…</source>
        <translation>À partir d’un modèle…</translation>
    </message>
    <message>
        <source>Update the details below and save to apply.</source>
        <translation>Modifiez les détails ci-dessous et enregistrez pour les appliquer.</translation>
    </message>
    <message>
        <source>Fill in the basics. Start time and calendar are required.</source>
        <translation>Renseignez l’essentiel. L’heure de début et le calendrier sont obligatoires.</translation>
    </message>
    <message>
        <source>Lunch with Maren, sprint planning…</source>
        <translation>Déjeuner avec Maren, planification du sprint…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Calendrier</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Utiliser la couleur du calendrier</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Début</translation>
    </message>
    <message>
        <source>&amp;Ends</source>
        <translation>&amp;Fin</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>&amp;Repeats</source>
        <translation>&amp;Répétition</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Ajouter un rappel</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Ra&amp;ppels</translation>
    </message>
    <message>
        <source>Address, room, or video link</source>
        <translation>Adresse, salle ou lien vidéo</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Lieu</translation>
    </message>
    <message>
        <source>Notes, agenda, links…</source>
        <translation>Notes, ordre du jour, liens…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notes</translation>
    </message>
    <message>
        <source>+ Add attendee</source>
        <translation>+ Ajouter un participant</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>Créer l’événement</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Inheriting calendar color (%1). Click to override.</source>
        <translation>Couleur du calendrier (%1). Cliquez pour la remplacer.</translation>
    </message>
    <message>
        <source>Custom color (%1). Click to change.</source>
        <translation>Couleur personnalisée (%1). Cliquez pour la modifier.</translation>
    </message>
    <message>
        <source>Event color</source>
        <translation>Couleur de l’événement</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Ne se répète pas</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>nom@example.com</translation>
    </message>
    <message>
        <source>No templates</source>
        <translation>Aucun modèle</translation>
    </message>
    <message>
        <source>You haven&apos;t created any event templates yet. Open Tools → Manage Templates to create one.</source>
        <translation>Vous n’avez encore créé aucun modèle d’événement. Ouvrez Outils → Gérer les modèles pour en créer un.</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Titre requis</translation>
    </message>
    <message>
        <source>Please enter a title for the event.</source>
        <translation>Veuillez saisir un titre pour l’événement.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Aucun calendrier</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Créez d’abord un calendrier.</translation>
    </message>
    <message>
        <source>End before start</source>
        <translation>Fin avant le début</translation>
    </message>
    <message>
        <source>The end time is earlier than the start time.</source>
        <translation>L’heure de fin est antérieure à l’heure de début.</translation>
    </message>
    <message>
        <source>Edited &quot;%1&quot;</source>
        <translation>« %1 » modifié</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>« %1 » créé</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the event.</source>
        <translation>Impossible d’enregistrer l’événement.</translation>
    </message>
    <message>
        <source>Only the beginning of these long notes is shown; they are kept whole.</source>
        <translation>Seul le début de ces longues notes est affiché ; elles sont conservées en entier.</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Date ou heure non comprise</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>« %1 » ne peut être lu ni comme une date ni comme une heure. Rien n&apos;a été enregistré ; saisissez-le comme le champ l&apos;affiche.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will start at %3.</source>
        <translation>%1 n&apos;existe pas le %2 : l&apos;horloge saute cette heure. L&apos;événement commencera à %3.</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will end at %3.</source>
        <translation>%1 n&apos;existe pas le %2 : l&apos;horloge saute cette heure. L&apos;événement se terminera à %3.</translation>
    </message>
</context>
<context>
    <name>EventTimeChange</name>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>« %1 » déplacé</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>Durée de « %1 » modifiée</translation>
    </message>
    <message>
        <source>Can&apos;t change event</source>
        <translation>Impossible de modifier l’événement</translation>
    </message>
</context>
<context>
    <name>FilterFormDialog</name>
    <message>
        <source>Pattern Match</source>
        <translation>Motif de texte</translation>
    </message>
    <message>
        <source>Time-Based</source>
        <translation>Par horaire</translation>
    </message>
    <message>
        <source>Specific Event</source>
        <translation>Événement précis</translation>
    </message>
    <message>
        <source>All-Day Events</source>
        <translation>Événements sur la journée</translation>
    </message>
    <message>
        <source>Filter events matching text patterns</source>
        <translation>Filtre les événements contenant certains textes</translation>
    </message>
    <message>
        <source>Filter events at specific times</source>
        <translation>Filtre les événements à certaines heures</translation>
    </message>
    <message>
        <source>Filter a specific recurring event</source>
        <translation>Filtre un événement récurrent précis</translation>
    </message>
    <message>
        <source>Filter all-day events</source>
        <translation>Filtre les événements sur la journée</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dim</translation>
    </message>
    <message>
        <source>Edit Filter</source>
        <translation>Modifier le filtre</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>Ajouter un filtre</translation>
    </message>
    <message>
        <source>Edit filter</source>
        <translation>Modifier le filtre</translation>
    </message>
    <message>
        <source>New filter</source>
        <translation>Nouveau filtre</translation>
    </message>
    <message>
        <source>Filters hide or dim events that match — they don&apos;t delete anything, and you can toggle the whole set off from the filters pill in the status bar.</source>
        <translation>Les filtres masquent ou estompent les événements correspondants — ils ne suppriment rien, et vous pouvez tous les désactiver depuis l’indicateur des filtres dans la barre d’état.</translation>
    </message>
    <message>
        <source>Hide standups, Dim birthdays…</source>
        <translation>Masquer les points quotidiens, estomper les anniversaires…</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>This filter was made elsewhere; its conditions are kept as they are.</source>
        <translation>Ce filtre a été créé ailleurs ; ses conditions sont conservées telles quelles.</translation>
    </message>
    <message>
        <source>Hide completely</source>
        <translation>Masquer complètement</translation>
    </message>
    <message>
        <source>Dim (still visible, faded)</source>
        <translation>Estomper (visible, mais pâli)</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Action</translation>
    </message>
    <message>
        <source>Suppress reminders for matched events</source>
        <translation>Supprimer les rappels des événements correspondants</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Apply to calendars</source>
        <translation>Appliquer aux calendriers</translation>
    </message>
    <message>
        <source>Leave empty to apply to every calendar.</source>
        <translation>Laissez vide pour l’appliquer à tous les calendriers.</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Create filter</source>
        <translation>Créer le filtre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Title contains</source>
        <translation>Le titre contient</translation>
    </message>
    <message>
        <source>e.g. standup, lunch, 1:1 — comma separated</source>
        <translation>p. ex. point quotidien, déjeuner, 1:1 — séparés par des virgules</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Exact start time</source>
        <translation>Heure de début exacte</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Plage horaire</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source>Days of week (empty = every day)</source>
        <translation>Jours de la semaine (vide = tous les jours)</translation>
    </message>
    <message>
        <source>Recurring events only</source>
        <translation>Événements récurrents uniquement</translation>
    </message>
    <message>
        <source>Filtering this specific event:</source>
        <translation>Cet événement précis est filtré :</translation>
    </message>
    <message>
        <source>(Right-click an event and choose &quot;Create Filter from Event&quot; to create a specific-event filter.)</source>
        <translation>(Faites un clic droit sur un événement et choisissez « Créer un filtre à partir de l’événement » pour créer un filtre d’événement précis.)</translation>
    </message>
    <message>
        <source>Matches every all-day event in the selected calendars.</source>
        <translation>Correspond à tous les événements sur la journée des calendriers choisis.</translation>
    </message>
    <message>
        <source>Only recurring all-day events</source>
        <translation>Uniquement les événements récurrents sur la journée</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Événement sans titre)</translation>
    </message>
    <message>
        <source>(Event no longer exists)</source>
        <translation>(L’événement n’existe plus)</translation>
    </message>
    <message>
        <source>No events in the next 30 days to preview against.</source>
        <translation>Aucun événement dans les 30 prochains jours pour l’aperçu.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>masquerait</translation>
    </message>
    <message>
        <source>dim</source>
        <translation>estomperait</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>Would %1 %2 of %3 events in the next 30 days.</source>
        <translation>Le filtre %1 %2 des %3 événements des 30 prochains jours.</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>p. ex. %1</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nom requis</translation>
    </message>
    <message>
        <source>Please enter a name for the filter.</source>
        <translation>Saisissez un nom pour le filtre.</translation>
    </message>
    <message>
        <source>No patterns</source>
        <translation>Aucun motif</translation>
    </message>
    <message>
        <source>Add at least one phrase to &quot;Title contains&quot;.</source>
        <translation>Ajoutez au moins une expression dans « Le titre contient ».</translation>
    </message>
    <message>
        <source>No event selected</source>
        <translation>Aucun événement sélectionné</translation>
    </message>
    <message>
        <source>Specific-event filters need to be created from an event&apos;s right-click menu — that&apos;s how the rule learns which event to match.</source>
        <translation>Les filtres d’événement précis se créent depuis le menu contextuel d’un événement — c’est ainsi que la règle sait quel événement viser.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the filter.</source>
        <translation>Impossible d’enregistrer le filtre.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Calendriers</translation>
    </message>
</context>
<context>
    <name>FormPatch</name>
    <message>
        <source>While this form was open, these fields were also changed elsewhere (by a sync or in another window): %1.

Yes: save what you entered over them.
No: keep what is stored now for them; your other changes are saved.
Cancel: go back to the form.</source>
        <translation>Pendant que ce formulaire était ouvert, ces champs ont aussi été modifiés ailleurs (par une synchronisation ou dans une autre fenêtre) : %1.

Oui : enregistrer ce que vous avez saisi par-dessus.
Non : garder ce qui est enregistré pour eux ; vos autres modifications sont enregistrées.
Annuler : revenir au formulaire.</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>Modifié ailleurs</translation>
    </message>
</context>
<context>
    <name>Google::AuthService</name>
    <message>
        <source>Google OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Les identifiants OAuth Google ne sont pas configurés dans cette version. Voir .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Google sign-in callback: %1</source>
        <translation>Impossible d’ouvrir un port local pour le retour de la connexion Google : %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Google sign-in.</source>
        <translation>Impossible de lancer le navigateur du système pour la connexion Google.</translation>
    </message>
    <message>
        <source>Google denied the sign-in: %1</source>
        <translation>Google a refusé la connexion : %1</translation>
    </message>
    <message>
        <source>Google did not return an authorization code.</source>
        <translation>Google n’a pas renvoyé de code d’autorisation.</translation>
    </message>
    <message>
        <source>Google did not return an access token.</source>
        <translation>Google n’a pas renvoyé de jeton d’accès.</translation>
    </message>
    <message>
        <source>Google did not return a refresh token. Try removing the app from your Google Account permissions and signing in again.</source>
        <translation>Google n’a pas renvoyé de jeton d’actualisation. Retirez l’application des autorisations de votre compte Google et reconnectez-vous.</translation>
    </message>
    <message>
        <source>Google OAuth credentials are not configured.</source>
        <translation>Les identifiants OAuth Google ne sont pas configurés.</translation>
    </message>
    <message>
        <source>Google&apos;s response had no access_token.</source>
        <translation>La réponse de Google ne contenait pas d’access_token.</translation>
    </message>
</context>
<context>
    <name>Google::CalendarClient</name>
    <message>
        <source>No Google access token available.</source>
        <translation>Aucun jeton d’accès Google disponible.</translation>
    </message>
    <message>
        <source>Google rejected calendarList.list (HTTP %1): %2</source>
        <translation>Google a refusé calendarList.list (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Google rejected events.list (HTTP %1): %2</source>
        <translation>Google a refusé events.list (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Google&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>La liste d’événements de Google ne se terminait pas ; elle a été arrêtée.</translation>
    </message>
    <message>
        <source>No Google access token.</source>
        <translation>Aucun jeton d’accès Google.</translation>
    </message>
    <message>
        <source>Google rejected events.insert: %1</source>
        <translation>Google a refusé events.insert : %1</translation>
    </message>
    <message>
        <source>Google rejected events.update: %1</source>
        <translation>Google a refusé events.update : %1</translation>
    </message>
    <message>
        <source>Google rejected events.delete: %1</source>
        <translation>Google a refusé events.delete : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the event back from Google.</source>
        <translation>Impossible de relire l’événement depuis Google.</translation>
    </message>
    <message>
        <source>This event has no guest list to respond to.</source>
        <translation>Cet événement n’a pas de liste d’invités à laquelle répondre.</translation>
    </message>
    <message>
        <source>You aren&apos;t on this event&apos;s guest list.</source>
        <translation>Vous ne figurez pas sur la liste des invités de cet événement.</translation>
    </message>
    <message>
        <source>Google refused the response (HTTP %1).</source>
        <translation>Google a refusé la réponse (HTTP %1).</translation>
    </message>
    <message>
        <source>Google could not read the event (HTTP %1): %2</source>
        <translation>Google n’a pas pu lire l’événement (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Google has no occurrence of this series at that time.</source>
        <translation>Google n’a aucune occurrence de cette série à ce moment-là.</translation>
    </message>
    <message>
        <source>Google&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>La liste des agendas de Google ne se terminait pas ; elle a été interrompue.</translation>
    </message>
</context>
<context>
    <name>Google::SyncClient</name>
    <message>
        <source>No saved Google credentials. Sign in again.</source>
        <translation>Aucun identifiant Google enregistré. Reconnectez-vous.</translation>
    </message>
    <message>
        <source>Google token refresh failed: %1</source>
        <translation>Le renouvellement du jeton Google a échoué : %1</translation>
    </message>
</context>
<context>
    <name>HolidayPickerDialog</name>
    <message>
        <source>Holiday Calendars</source>
        <translation>Calendriers des jours fériés</translation>
    </message>
    <message>
        <source>Subscribe to a country&apos;s public holidays. Feeds are read-only and update automatically. All subscriptions land under the shared &quot;Calendar Subscriptions&quot; account.</source>
        <translation>Abonnez-vous aux jours fériés d’un pays. Les flux sont en lecture seule et se mettent à jour automatiquement. Tous les abonnements sont rangés dans le compte partagé « Calendar Subscriptions ».</translation>
    </message>
    <message>
        <source>Search by country or region…</source>
        <translation>Rechercher par pays ou région…</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>S’abonner</translation>
    </message>
    <message>
        <source>Subscribed</source>
        <translation>Abonné</translation>
    </message>
    <message>
        <source>Subscribe to %1</source>
        <translation>S’abonner à %1</translation>
    </message>
    <message>
        <source>No holiday feeds match &quot;%1&quot;.</source>
        <translation>Aucun flux de jours fériés ne correspond à « %1 ».</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Déjà abonné</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Vous êtes déjà abonné à « %1 ».</translation>
    </message>
    <message>
        <source>%1 Holidays</source>
        <translation>Jours fériés – %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>Abonnement impossible</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the holiday calendar. Try again.</source>
        <translation>Impossible de créer le calendrier des jours fériés. Réessayez.</translation>
    </message>
</context>
<context>
    <name>IcsImport</name>
    <message>
        <source>The import of %1 stopped after %2 of %3 events</source>
        <translation>L’importation de %1 s’est arrêtée après %2 événements sur %3</translation>
    </message>
</context>
<context>
    <name>IcsImportDialog</name>
    <message>
        <source>Import events</source>
        <translation>Importer des événements</translation>
    </message>
    <message>
        <source>Import 1 event from &quot;%1&quot; into:</source>
        <translation>Importer 1 événement de «&#xa0;%1&#xa0;» dans :</translation>
    </message>
    <message>
        <source>Import %1 events from &quot;%2&quot; into:</source>
        <translation>Importer %1 événements de «&#xa0;%2&#xa0;» dans :</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
</context>
<context>
    <name>IcsImportQueue</name>
    <message>
        <source>Couldn&apos;t open file</source>
        <translation>Impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <source>Couldn&apos;t open &quot;%1&quot; for reading.</source>
        <translation>Impossible d&apos;ouvrir «&#xa0;%1&#xa0;» en lecture.</translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>Rien à importer</translation>
    </message>
    <message>
        <source>No events found in &quot;%1&quot;.</source>
        <translation>Aucun événement trouvé dans «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>No calendars configured</source>
        <translation>Aucun calendrier configuré</translation>
    </message>
    <message>
        <source>Add a writable calendar first; then re-import &quot;%1&quot;.</source>
        <translation>Ajoutez d&apos;abord un calendrier modifiable, puis importez de nouveau «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Updated 1 existing event in %1.</source>
        <translation>1 événement existant mis à jour dans %1.</translation>
    </message>
    <message>
        <source>Updated %1 existing events in %2.</source>
        <translation>%1 événements existants mis à jour dans %2.</translation>
    </message>
    <message>
        <source>Imported %1 and updated %2 in %3.</source>
        <translation>%1 importé(s) et %2 mis à jour dans %3.</translation>
    </message>
    <message>
        <source>Imported 1 event into %1.</source>
        <translation>1 événement importé dans %1.</translation>
    </message>
    <message>
        <source>Imported %1 events into %2.</source>
        <translation>%1 événements importés dans %2.</translation>
    </message>
    <message>
        <source>Damaged file</source>
        <translation>Fichier endommagé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged at line %2: none of its events could be read, so nothing was imported.</source>
        <translation>«&#xa0;%1&#xa0;» est endommagé à la ligne %2&#xa0;: aucun de ses événements n&apos;a pu être lu, rien n&apos;a donc été importé.</translation>
    </message>
    <message numerus="yes">
        <source>Importing %Ln event(s) into %1…</source>
        <translation>
            <numerusform>Importation de %Ln événement dans %1…</numerusform>
            <numerusform>Importation de %Ln événements dans %1…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) could not be saved.</source>
        <translation>
            <numerusform>%Ln événement n&apos;a pas pu être enregistré.</numerusform>
            <numerusform>%Ln événements n&apos;ont pas pu être enregistrés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; is damaged at line %2: %Ln event(s) could not be read and were left out.</source>
        <translation>
            <numerusform>«&#xa0;%1&#xa0;» est endommagé à la ligne %2&#xa0;: %Ln événement n&apos;a pas pu être lu et a été ignoré.</numerusform>
            <numerusform>«&#xa0;%1&#xa0;» est endommagé à la ligne %2&#xa0;: %Ln événements n&apos;ont pas pu être lus et ont été ignorés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Rien n’a été importé.</translation>
    </message>
    <message numerus="yes">
        <source>The rest of each damaged series was left out too, so that no series is imported in part: %Ln event(s).</source>
        <translation>
            <numerusform>Le reste de chaque série endommagée a aussi été laissé de côté, pour qu’aucune série ne soit importée en partie : %Ln événement.</numerusform>
            <numerusform>Le reste de chaque série endommagée a aussi été laissé de côté, pour qu’aucune série ne soit importée en partie : %Ln événements.</numerusform>
        </translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(sans titre)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; from %2</source>
        <translation>« %1 » à partir du %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>« %1 »</translation>
    </message>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>%n autre</numerusform>
            <numerusform>%n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Omis : %1.</translation>
    </message>
    <message>
        <source>Import notes</source>
        <translation>Remarques sur l&apos;importation</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2</source>
        <translation>« %1 » le %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read as this computer&apos;s local time: %3.</source>
        <translation>
            <numerusform>%Ln événement nomme un fuseau horaire que « %1 » ne définit pas (%2) ; son heure a été lue comme l&apos;heure locale de cet ordinateur : %3.</numerusform>
            <numerusform>%Ln événements nomment un fuseau horaire que « %1 » ne définit pas (%2) ; leurs heures ont été lues comme l&apos;heure locale de cet ordinateur : %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln existing event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read in that zone as the calendar already defined it: %3.</source>
        <translation>
            <numerusform>%Ln événement existant nomme un fuseau horaire que « %1 » ne définit pas (%2) ; son heure a été lue dans ce fuseau tel que le calendrier le définissait déjà : %3.</numerusform>
            <numerusform>%Ln événements existants nomment un fuseau horaire que « %1 » ne définit pas (%2) ; leurs heures ont été lues dans ce fuseau tel que le calendrier le définissait déjà : %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln task(s) in &quot;%1&quot; were not imported: only events are imported.</source>
        <translation>
            <numerusform>%Ln tâche de « %1 » n&apos;a pas été importée : seuls les événements sont importés.</numerusform>
            <numerusform>%Ln tâches de « %1 » n&apos;ont pas été importées : seuls les événements sont importés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InvitationsDialog</name>
    <message>
        <source>Going</source>
        <translation>Je participe</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Refusée</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Peut-être</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Déléguée</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Sans réponse</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Invitations</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouvelles</translation>
    </message>
    <message>
        <source>No new invitations. You&apos;re all caught up.</source>
        <translation>Aucune nouvelle invitation. Vous êtes à jour.</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Passées</translation>
    </message>
    <message>
        <source>Nothing in your history yet.</source>
        <translation>Rien dans votre historique pour l’instant.</translation>
    </message>
    <message>
        <source>Response not sent</source>
        <translation>Réponse non envoyée</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Événement sans titre)</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (toute la journée)</translation>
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
        <translation>Invité par %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Your answer couldn&apos;t be saved.</source>
        <translation>Votre réponse n’a pas pu être enregistrée.</translation>
    </message>
</context>
<context>
    <name>KeyboardHelpDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Inside grids</source>
        <translation>Dans les grilles</translation>
    </message>
    <message>
        <source>Single click</source>
        <translation>Clic simple</translation>
    </message>
    <message>
        <source>Select event + open details popover</source>
        <translation>Sélectionner l&apos;événement + ouvrir les détails</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Double clic</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>Modifier l&apos;événement</translation>
    </message>
    <message>
        <source>Right-click</source>
        <translation>Clic droit</translation>
    </message>
    <message>
        <source>Edit / Delete menu</source>
        <translation>Menu Modifier / Supprimer</translation>
    </message>
    <message>
        <source>Drag block</source>
        <translation>Faire glisser le bloc</translation>
    </message>
    <message>
        <source>Reschedule (snap to 15 min)</source>
        <translation>Reprogrammer (par pas de 15 min)</translation>
    </message>
    <message>
        <source>Drag bottom edge</source>
        <translation>Faire glisser le bord inférieur</translation>
    </message>
    <message>
        <source>Resize end time (snap to 15 min)</source>
        <translation>Modifier l&apos;heure de fin (par pas de 15 min)</translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation>Ctrl+molette</translation>
    </message>
    <message>
        <source>Zoom Day / Week timeline</source>
        <translation>Zoomer la chronologie jour / semaine</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation>Tab / Maj+Tab</translation>
    </message>
    <message>
        <source>Cycle event selection</source>
        <translation>Parcourir la sélection d&apos;événements</translation>
    </message>
    <message>
        <source>↑ / ↓</source>
        <translation>↑ / ↓</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Open popover for selected event</source>
        <translation>Ouvrir les détails de l&apos;événement sélectionné</translation>
    </message>
    <message>
        <source>Mouse back / forward</source>
        <translation>Boutons précédent / suivant de la souris</translation>
    </message>
    <message>
        <source>Back / forward through view history</source>
        <translation>Précédent / suivant dans l&apos;historique des vues</translation>
    </message>
    <message>
        <source>Quick-add (tray + %1 &quot;new&quot;)</source>
        <translation>Ajout rapide (zone de notification + %1 « new »)</translation>
    </message>
    <message>
        <source>Date phrases</source>
        <translation>Expressions de date</translation>
    </message>
    <message>
        <source>Time phrases</source>
        <translation>Expressions d&apos;heure</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>Plage horaire</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Relative date</source>
        <translation>Date relative</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Next / previous (one mode-stride)</source>
        <translation>Suivant / précédent (un pas de la vue)</translation>
    </message>
    <message>
        <source>Previous / next week</source>
        <translation>Semaine précédente / suivante</translation>
    </message>
    <message>
        <source>Next / previous month</source>
        <translation>Mois suivant / précédent</translation>
    </message>
    <message>
        <source>Day / Days / Week / Grid / Month / Year</source>
        <translation>Jour / Jours / Semaine / Grille / Mois / Année</translation>
    </message>
    <message>
        <source>Days timeline: 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Chronologie des jours : 3 / 5 / 7 / 10 / 14 jours</translation>
    </message>
    <message>
        <source>Back / forward through view + date history</source>
        <translation>Précédent / suivant dans l&apos;historique des vues et des dates</translation>
    </message>
    <message>
        <source>Activate calendar group 1 – 9</source>
        <translation>Activer le groupe de calendriers 1 – 9</translation>
    </message>
    <message>
        <source>Previous / next calendar group</source>
        <translation>Groupe de calendriers précédent / suivant</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>Nouvel événement</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Synchroniser maintenant</translation>
    </message>
    <message>
        <source>Command palette</source>
        <translation>Palette de commandes</translation>
    </message>
    <message>
        <source>Find events</source>
        <translation>Rechercher des événements</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Toggle empty days in sidebar agenda</source>
        <translation>Afficher / masquer les jours vides dans l&apos;agenda latéral</translation>
    </message>
    <message>
        <source>Show / hide sidebar</source>
        <translation>Afficher / masquer la barre latérale</translation>
    </message>
    <message>
        <source>Show / hide tasks pane</source>
        <translation>Afficher / masquer le panneau des tâches</translation>
    </message>
    <message>
        <source>Show / hide reminders pane</source>
        <translation>Afficher / masquer le panneau des rappels</translation>
    </message>
    <message>
        <source>Undo (drag/resize/delete)</source>
        <translation>Annuler (glisser/redimensionner/supprimer)</translation>
    </message>
    <message>
        <source>This dialog</source>
        <translation>Cette boîte de dialogue</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Groupes de calendriers</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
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
        <translation>Annulé : %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Import ICS file</source>
        <translation>Importer un fichier ICS</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>Fichiers iCalendar (*.ics);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Developer</source>
        <translation>&amp;Développeur</translation>
    </message>
    <message numerus="yes">
        <source>Loaded %n sample row(s).</source>
        <translation>
            <numerusform>%n ligne d&apos;exemple chargée.</numerusform>
            <numerusform>%n lignes d&apos;exemple chargées.</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear sample data?</source>
        <translation>Effacer les données d&apos;exemple ?</translation>
    </message>
    <message>
        <source>Remove the sample calendars, events, and tasks? Your real data is untouched.</source>
        <translation>Supprimer les calendriers, événements et tâches d&apos;exemple ? Vos vraies données restent intactes.</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n sample row(s).</source>
        <translation>
            <numerusform>%n ligne d&apos;exemple supprimée.</numerusform>
            <numerusform>%n lignes d&apos;exemple supprimées.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Manage filters</source>
        <translation>Gérer les filtres</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need sign-in</source>
        <translation>
            <numerusform>%n compte doit se connecter</numerusform>
            <numerusform>%n comptes doivent se connecter</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and sign in.</source>
        <translation>Cliquez pour ouvrir Comptes de calendrier et vous connecter.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need password</source>
        <translation>
            <numerusform>%n compte a besoin d&apos;un mot de passe</numerusform>
            <numerusform>%n comptes ont besoin d&apos;un mot de passe</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and re-enter the password.</source>
        <translation>Cliquez pour ouvrir Comptes de calendrier et saisir à nouveau le mot de passe.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need attention</source>
        <translation>
            <numerusform>%n compte demande votre attention</numerusform>
            <numerusform>%n comptes demandent votre attention</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and resolve the issues.</source>
        <translation>Cliquez pour ouvrir Comptes de calendrier et résoudre les problèmes.</translation>
    </message>
    <message>
        <source>No filters</source>
        <translation>Aucun filtre</translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) applied</source>
        <translation>
            <numerusform>%n filtre appliqué</numerusform>
            <numerusform>%n filtres appliqués</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hidden</source>
        <translation>
            <numerusform>%n masqué</numerusform>
            <numerusform>%n masqués</numerusform>
        </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>Désactiver tous les filtres</translation>
    </message>
    <message>
        <source>Enable all filters</source>
        <translation>Activer tous les filtres</translation>
    </message>
    <message>
        <source>Test notification fired</source>
        <translation>Notification de test envoyée</translation>
    </message>
    <message>
        <source>Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look stale or out of date.</source>
        <translation>Récupère à nouveau tous les événements et tâches de tous les comptes, en ignorant les jetons de synchronisation enregistrés. Utile lorsque des éléments semblent périmés.</translation>
    </message>
    <message>
        <source>Any unsynced local edits will be discarded in favour of the server&apos;s copy. Pending deletions are preserved.</source>
        <translation>Les modifications locales non synchronisées seront abandonnées au profit de la copie du serveur. Les suppressions en attente sont conservées.</translation>
    </message>
    <message>
        <source>Heavy accounts may take a minute or two and use more bandwidth than usual.</source>
        <translation>Les comptes volumineux peuvent prendre une ou deux minutes et consommer plus de bande passante que d&apos;habitude.</translation>
    </message>
    <message>
        <source>Force full sync?</source>
        <translation>Forcer une synchronisation complète ?</translation>
    </message>
    <message>
        <source>Quick-add ignored: no calendars configured.</source>
        <translation>Ajout rapide ignoré : aucun calendrier configuré.</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Ajouté : %1</translation>
    </message>
    <message>
        <source>Quick-add refused &quot;%1&quot;: %2</source>
        <translation>Ajout rapide refusé « %1 » : %2</translation>
    </message>
    <message>
        <source>Calendar is still running in the system tray. Use File → Quit to exit, or turn off Preferences → Startup → Close to tray.</source>
        <translation>Calendar continue de tourner dans la zone de notification. Utilisez Fichier → Quitter pour le fermer, ou désactivez Préférences → Démarrage → Fermer dans la zone de notification.</translation>
    </message>
    <message>
        <source>No accounts configured</source>
        <translation>Aucun compte configuré</translation>
    </message>
    <message>
        <source>Add a Velmora Calendar account to store calendars on this device, connect Google or Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud).</source>
        <translation>Ajoutez un compte Velmora Calendar pour stocker des calendriers sur cet appareil, connectez Google ou Microsoft, ou reliez n&apos;importe quel serveur CalDAV (Synology, Nextcloud, Radicale, iCloud).</translation>
    </message>
    <message>
        <source>About Velmora Calendar</source>
        <translation>À propos de Velmora Calendar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Built with Qt %2.</source>
        <translation>Conçu avec Qt %2.</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>Sample data is loaded only into a calendar that holds nothing of yours.</source>
        <translation>Les données d’exemple ne sont chargées que dans un calendrier qui ne contient rien de vous.</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Ajouter un compte…</translation>
    </message>
    <message>
        <source>Add Filter…</source>
        <translation>Ajouter un filtre…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Gérer les filtres…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>A desktop calendar for your events, tasks and reminders. It keeps them on this computer and syncs them with CalDAV servers, calendar feeds and public holidays.</source>
        <translation>Un calendrier de bureau pour vos événements, tâches et rappels. Il les conserve sur cet ordinateur et les synchronise avec des serveurs CalDAV, des flux de calendrier et les jours fériés.</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) to connect</source>
        <translation>
            <numerusform>%n compte à connecter</numerusform>
            <numerusform>%n comptes à connecter</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and connect the accounts of your other devices.</source>
        <translation>Cliquez pour ouvrir Comptes de calendrier et connecter les comptes de vos autres appareils.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved to %2, which the current calendar group hides.</source>
        <translation>« %1 » a été enregistré dans %2, que le groupe de calendriers actuel masque.</translation>
    </message>
</context>
<context>
    <name>ManageFiltersDialog</name>
    <message>
        <source>Pattern</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Specific</source>
        <translation>Précis</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Journée</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Dim</source>
        <translation>Estomper</translation>
    </message>
    <message>
        <source>Manage Filters</source>
        <translation>Gérer les filtres</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>Toggle the checkbox to enable / disable a filter. Drag a row to change priority (top of the list applies first). Use Edit to change conditions or Delete to remove it.</source>
        <translation>Cochez ou décochez la case pour activer ou désactiver un filtre. Faites glisser une ligne pour changer la priorité (le haut de la liste s’applique en premier). Modifier change les conditions, Supprimer retire le filtre.</translation>
    </message>
    <message>
        <source>Add filter…</source>
        <translation>Ajouter un filtre…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>(no filters yet)</source>
        <translation>(aucun filtre pour l’instant)</translation>
    </message>
    <message>
        <source>Delete filter?</source>
        <translation>Supprimer le filtre ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>Supprimer « %1 » ? Vous pourrez le recréer plus tard.</translation>
    </message>
</context>
<context>
    <name>ManageSourcesDialog</name>
    <message>
        <source>CalDAV Server</source>
        <translation>Serveur CalDAV</translation>
    </message>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Plus d’actions</translation>
    </message>
    <message>
        <source>Show this calendar in views</source>
        <translation>Afficher ce calendrier dans les vues</translation>
    </message>
    <message>
        <source>%1 · sign in needed</source>
        <translation>%1 · connexion requise</translation>
    </message>
    <message>
        <source>%1 · password needed</source>
        <translation>%1 · mot de passe requis</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Synchroniser maintenant</translation>
    </message>
    <message>
        <source>Refresh calendars</source>
        <translation>Actualiser les calendriers</translation>
    </message>
    <message>
        <source>Edit account…</source>
        <translation>Modifier le compte…</translation>
    </message>
    <message>
        <source>Add calendar…</source>
        <translation>Ajouter un calendrier…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Remove account…</source>
        <translation>Supprimer le compte…</translation>
    </message>
    <message>
        <source>Sign in to sync</source>
        <translation>Connectez-vous pour synchroniser</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Edit calendar…</source>
        <translation>Modifier le calendrier…</translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation>Définir par défaut</translation>
    </message>
    <message>
        <source>Remove calendar…</source>
        <translation>Supprimer le calendrier…</translation>
    </message>
    <message>
        <source>Calendar Accounts</source>
        <translation>Comptes de calendrier</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>Local Calendar…</source>
        <translation>Calendrier local…</translation>
    </message>
    <message>
        <source>CalDAV Server…</source>
        <translation>Serveur CalDAV…</translation>
    </message>
    <message>
        <source>Subscription (ICS URL)…</source>
        <translation>Abonnement (URL ICS)…</translation>
    </message>
    <message>
        <source>Holiday Calendars…</source>
        <translation>Calendriers des jours fériés…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>No accounts yet. Click &quot;Add Account&quot; below to get started.</source>
        <translation>Aucun compte pour l’instant. Cliquez sur « Ajouter un compte » ci-dessous pour commencer.</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>Mot de passe manquant</translation>
    </message>
    <message>
        <source>No saved password for this account.</source>
        <translation>Aucun mot de passe enregistré pour ce compte.</translation>
    </message>
    <message>
        <source>Refresh complete</source>
        <translation>Actualisation terminée</translation>
    </message>
    <message>
        <source>No new calendars found.</source>
        <translation>Aucun nouveau calendrier trouvé.</translation>
    </message>
    <message numerus="yes">
        <source>Found %n new calendar(s).</source>
        <translation>
            <numerusform>%n nouveau calendrier trouvé.</numerusform>
            <numerusform>%n nouveaux calendriers trouvés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation>Échec de l’actualisation</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>Could not delete on server</source>
        <translation>Suppression impossible sur le serveur</translation>
    </message>
    <message>
        <source>Remove account?</source>
        <translation>Supprimer le compte ?</translation>
    </message>
    <message numerus="yes">
        <source>Remove &quot;%1&quot; and its %n calendar(s)? Events from this account will be deleted from this device. Server data (if any) is left untouched.</source>
        <translation>
            <numerusform>Supprimer « %1 » et son calendrier ? Les événements de ce compte seront supprimés de cet appareil. Les données du serveur (le cas échéant) ne sont pas modifiées.</numerusform>
            <numerusform>Supprimer « %1 » et ses %n calendriers ? Les événements de ce compte seront supprimés de cet appareil. Les données du serveur (le cas échéant) ne sont pas modifiées.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora…</source>
        <translation>Velmora…</translation>
    </message>
    <message>
        <source>Velmora account ready</source>
        <translation>Compte Velmora prêt</translation>
    </message>
    <message>
        <source>You&apos;re signed in to Velmora. Existing local calendars can be upgraded from each calendar&apos;s row.</source>
        <translation>Vous êtes connecté à Velmora. Les calendriers locaux existants peuvent être convertis depuis la ligne de chaque calendrier.</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>Se connecter…</translation>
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
        <translation>Échec de la connexion Google</translation>
    </message>
    <message>
        <source>Microsoft</source>
        <translation>Microsoft</translation>
    </message>
    <message>
        <source>Microsoft sign-in failed</source>
        <translation>Échec de la connexion Microsoft</translation>
    </message>
    <message>
        <source>Importing calendars from Google…</source>
        <translation>Importation des calendriers depuis Google…</translation>
    </message>
    <message>
        <source>Google import failed</source>
        <translation>Échec de l’importation Google</translation>
    </message>
    <message>
        <source>Importing calendars from Microsoft…</source>
        <translation>Importation des calendriers depuis Microsoft…</translation>
    </message>
    <message>
        <source>Microsoft import failed</source>
        <translation>Échec de l’importation Microsoft</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Aucun calendrier</translation>
    </message>
    <message>
        <source>Google reports no calendars on this account.</source>
        <translation>Google n’indique aucun calendrier pour ce compte.</translation>
    </message>
    <message>
        <source>Microsoft reports no calendars on this account.</source>
        <translation>Microsoft n’indique aucun calendrier pour ce compte.</translation>
    </message>
    <message>
        <source>Microsoft Account</source>
        <translation>Compte Microsoft</translation>
    </message>
    <message>
        <source>You signed in as %1, but this account belongs to %2.</source>
        <translation>Vous vous êtes connecté en tant que %1, mais ce compte appartient à %2.</translation>
    </message>
    <message>
        <source>The system keyring refused to store the sign-in, so nothing was added. Unlock or set up the keyring and try again.</source>
        <translation>Le trousseau du système a refusé d’enregistrer la connexion : rien n’a été ajouté. Déverrouillez ou configurez le trousseau, puis réessayez.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>The account row this sign-in was bound to no longer exists.</source>
        <translation>Le compte auquel cette connexion était liée n’existe plus.</translation>
    </message>
    <message>
        <source>Could not save the Google account row.</source>
        <translation>Impossible d’enregistrer le compte Google.</translation>
    </message>
    <message>
        <source>Could not save the Microsoft account row.</source>
        <translation>Impossible d’enregistrer le compte Microsoft.</translation>
    </message>
    <message>
        <source>Preparing to share…</source>
        <translation>Préparation du partage…</translation>
    </message>
    <message>
        <source>Share…</source>
        <translation>Partager…</translation>
    </message>
    <message>
        <source>Share Calendar</source>
        <translation>Partager le calendrier</translation>
    </message>
    <message>
        <source>Sign in to Velmora to share calendars.</source>
        <translation>Connectez-vous à Velmora pour partager des calendriers.</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare calendar</source>
        <translation>Impossible de préparer le calendrier</translation>
    </message>
    <message>
        <source>Sharing: %1</source>
        <translation>Partage : %1</translation>
    </message>
    <message>
        <source>People you share with see the same events and changes you do. Sharing doesn&apos;t merge calendars; they keep their own calendar list.</source>
        <translation>Les personnes avec qui vous partagez voient les mêmes événements et modifications que vous. Le partage ne fusionne pas les calendriers ; chacun garde sa propre liste de calendriers.</translation>
    </message>
    <message>
        <source>Shared with</source>
        <translation>Partagé avec</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Ajouter des personnes</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Partagé avec personne pour l&apos;instant.</translation>
    </message>
    <message>
        <source>Add family members or teammates to your Velmora group first, then come back here to share calendars with them.</source>
        <translation>Ajoutez d&apos;abord des membres de votre famille ou de votre équipe à votre groupe Velmora, puis revenez ici pour partager des calendriers avec eux.</translation>
    </message>
    <message>
        <source>Everyone in your group already has access</source>
        <translation>Tous les membres de votre groupe ont déjà accès</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Retirer l&apos;accès</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Couldn&apos;t share calendar</source>
        <translation>Impossible de partager le calendrier</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove person</source>
        <translation>Impossible de retirer la personne</translation>
    </message>
    <message>
        <source>Stop sharing?</source>
        <translation>Arrêter le partage ?</translation>
    </message>
    <message>
        <source>%1 will no longer see this calendar&apos;s events on any of their devices. Continue?</source>
        <translation>%1 ne verra plus les événements de ce calendrier sur aucun de ses appareils. Continuer ?</translation>
    </message>
    <message>
        <source>%1 · from another device, not connected yet</source>
        <translation>%1 · d’un autre appareil, pas encore connecté</translation>
    </message>
    <message>
        <source>%1 · removed on another device, holds unsent changes</source>
        <translation>%1 · supprimé sur un autre appareil, contient des modifications non envoyées</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>Connecter…</translation>
    </message>
    <message>
        <source>(no server)</source>
        <translation>(aucun serveur)</translation>
    </message>
    <message>
        <source>(no user name)</source>
        <translation>(aucun nom d’utilisateur)</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>Connecter le compte</translation>
    </message>
    <message>
        <source>Connect to %1 as %2?</source>
        <translation>Se connecter à %1 en tant que %2 ?</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Answer which Velmora account this device uses before sharing calendars.</source>
        <translation>Indiquez quel compte Velmora cet appareil utilise avant de partager des agendas.</translation>
    </message>
    <message>
        <source>Connect to %1 as %2? Your password will also be sent to %3.</source>
        <translation>Se connecter à %1 en tant que %2 ? Votre mot de passe sera aussi envoyé à %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: the account&apos;s password could not be read from the system keyring, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>« %1 » n’a pas été supprimé : le mot de passe du compte n’a pas pu être lu dans le trousseau du système, rien n’a donc été envoyé au serveur. Le calendrier reste tel quel.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted on the server: %2.

The calendar still exists on the server and stays here; it keeps syncing.</source>
        <translation>« %1 » n’a pas pu être supprimé sur le serveur : %2.

Le calendrier existe toujours sur le serveur et reste ici ; il continue de se synchroniser.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: its account changed while the password was read, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>« %1 » n’a pas été supprimé : son compte a changé pendant la lecture du mot de passe, donc rien n’a été envoyé au serveur. Le calendrier reste tel quel.</translation>
    </message>
    <message>
        <source>%1 · password needed: no system keyring (Secret Service) is available to keep it</source>
        <translation>%1 · mot de passe requis : aucun trousseau du système (Secret Service) n’est disponible pour le conserver</translation>
    </message>
</context>
<context>
    <name>ManageTemplatesDialog</name>
    <message>
        <source>Event Templates</source>
        <translation>Modèles d&apos;événements</translation>
    </message>
    <message>
        <source>Templates pre-fill the new-event form. Double-click to edit.</source>
        <translation>Les modèles préremplissent le formulaire de nouvel événement. Double-cliquez pour modifier.</translation>
    </message>
    <message>
        <source>Add…</source>
        <translation>Ajouter…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(sans titre)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Could not save the template.</source>
        <translation>Impossible d&apos;enregistrer le modèle.</translation>
    </message>
    <message>
        <source>Delete template?</source>
        <translation>Supprimer le modèle ?</translation>
    </message>
    <message>
        <source>Delete the template &quot;%1&quot;? Events already created from it are unaffected.</source>
        <translation>Supprimer le modèle « %1 » ? Les événements déjà créés à partir de celui-ci ne sont pas modifiés.</translation>
    </message>
    <message>
        <source>No templates yet. Add one to pre-fill the new-event form.</source>
        <translation>Aucun modèle pour l’instant. Ajoutez-en un pour préremplir le formulaire de nouvel événement.</translation>
    </message>
</context>
<context>
    <name>ManageViewsDialog</name>
    <message>
        <source>Manage Calendar Groups</source>
        <translation>Gérer les groupes de calendriers</translation>
    </message>
    <message>
        <source>Calendar Groups</source>
        <translation>Groupes de calendriers</translation>
    </message>
    <message>
        <source>Drag a row to change the order groups appear in the picker. Use Edit to change which calendars a group includes, or Delete to remove a group.</source>
        <translation>Faites glisser une ligne pour changer l’ordre des groupes dans le sélecteur. Modifier change les calendriers d’un groupe, Supprimer retire un groupe.</translation>
    </message>
    <message>
        <source>Add group…</source>
        <translation>Ajouter un groupe…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>(no groups yet)</source>
        <translation>(aucun groupe pour l’instant)</translation>
    </message>
    <message>
        <source>Built-in group</source>
        <translation>Groupe intégré</translation>
    </message>
    <message>
        <source>&quot;All Calendars&quot; is the fallback group. It can be renamed but not deleted.</source>
        <translation>« Tous les calendriers » est le groupe de secours. Il peut être renommé, mais pas supprimé.</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>Supprimer le groupe ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>Supprimer « %1 » ? Vous pourrez le recréer plus tard.</translation>
    </message>
</context>
<context>
    <name>Microsoft::AuthService</name>
    <message>
        <source>Microsoft OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>Les identifiants OAuth Microsoft ne sont pas configurés dans cette version. Voir .env.example.</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Microsoft sign-in callback: %1</source>
        <translation>Impossible d’ouvrir un port local pour le retour de la connexion Microsoft : %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Microsoft sign-in.</source>
        <translation>Impossible de lancer le navigateur du système pour la connexion Microsoft.</translation>
    </message>
    <message>
        <source>Microsoft denied the sign-in: %1</source>
        <translation>Microsoft a refusé la connexion : %1</translation>
    </message>
    <message>
        <source>Microsoft did not return an authorization code.</source>
        <translation>Microsoft n’a pas renvoyé de code d’autorisation.</translation>
    </message>
    <message>
        <source>Microsoft did not return an access token.</source>
        <translation>Microsoft n’a pas renvoyé de jeton d’accès.</translation>
    </message>
    <message>
        <source>Microsoft did not return a refresh token. Verify offline_access is in the scopes configured for this app.</source>
        <translation>Microsoft n’a pas renvoyé de jeton d’actualisation. Vérifiez que offline_access fait partie des étendues configurées pour cette application.</translation>
    </message>
    <message>
        <source>Microsoft OAuth credentials are not configured.</source>
        <translation>Les identifiants OAuth Microsoft ne sont pas configurés.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s response had no access_token.</source>
        <translation>La réponse de Microsoft ne contenait pas d’access_token.</translation>
    </message>
</context>
<context>
    <name>Microsoft::CalendarClient</name>
    <message>
        <source>No Microsoft access token available.</source>
        <translation>Aucun jeton d’accès Microsoft disponible.</translation>
    </message>
    <message>
        <source>Microsoft rejected /me/calendars (HTTP %1): %2</source>
        <translation>Microsoft a refusé /me/calendars (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Microsoft rejected events list (HTTP %1): %2</source>
        <translation>Microsoft a refusé la liste d’événements (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Microsoft sent a page link to another server; the listing was stopped.</source>
        <translation>Microsoft a envoyé un lien de page vers un autre serveur ; la liste a été arrêtée.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>La liste d’événements de Microsoft ne se terminait pas ; elle a été arrêtée.</translation>
    </message>
    <message>
        <source>Microsoft rejected the occurrences of a series (HTTP %1): %2</source>
        <translation>Microsoft a refusé les occurrences d’une série (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>No Microsoft access token.</source>
        <translation>Aucun jeton d’accès Microsoft.</translation>
    </message>
    <message>
        <source>Microsoft rejected events.insert: %1</source>
        <translation>Microsoft a refusé events.insert : %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.update: %1</source>
        <translation>Microsoft a refusé events.update : %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.delete: %1</source>
        <translation>Microsoft a refusé events.delete : %1</translation>
    </message>
    <message>
        <source>Microsoft refused the response (HTTP %1).</source>
        <translation>Microsoft a refusé la réponse (HTTP %1).</translation>
    </message>
    <message>
        <source>Microsoft could not read the event (HTTP %1): %2</source>
        <translation>Microsoft n’a pas pu lire l’événement (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Microsoft has no occurrence of this series at that time.</source>
        <translation>Microsoft n’a aucune occurrence de cette série à ce moment-là.</translation>
    </message>
    <message>
        <source>Microsoft&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>La liste des agendas de Microsoft ne se terminait pas ; elle a été interrompue.</translation>
    </message>
</context>
<context>
    <name>Microsoft::SyncClient</name>
    <message>
        <source>No saved Microsoft credentials. Sign in again.</source>
        <translation>Aucun identifiant Microsoft enregistré. Reconnectez-vous.</translation>
    </message>
    <message>
        <source>Microsoft token refresh failed: %1</source>
        <translation>Le renouvellement du jeton Microsoft a échoué : %1</translation>
    </message>
    <message>
        <source>Microsoft accounts can&apos;t take back a response. Accept, decline, or answer tentatively instead.</source>
        <translation>Les comptes Microsoft ne permettent pas de retirer une réponse. Acceptez, refusez ou répondez provisoirement.</translation>
    </message>
    <message>
        <source>Microsoft can&apos;t hold this event&apos;s repeat rule; the change waits on this device.</source>
        <translation>Microsoft ne peut pas enregistrer la règle de répétition de cet événement ; la modification reste en attente sur cet appareil.</translation>
    </message>
</context>
<context>
    <name>MonthGridWidget</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n autre</numerusform>
            <numerusform>+%n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Starting now (%1)</source>
        <translation>Commence maintenant (%1)</translation>
    </message>
    <message>
        <source>In %1 minutes (%2)</source>
        <translation>Dans %1 minutes (%2)</translation>
    </message>
    <message>
        <source>In %1h (%2)</source>
        <translation>Dans %1 h (%2)</translation>
    </message>
    <message>
        <source>Tomorrow at %1</source>
        <translation>Demain à %1</translation>
    </message>
    <message>
        <source>Starts today</source>
        <translation>Commence aujourd’hui</translation>
    </message>
    <message>
        <source>Starts soon</source>
        <translation>Commence bientôt</translation>
    </message>
    <message>
        <source>Starts now (%1)</source>
        <translation>Commence maintenant (%1)</translation>
    </message>
    <message>
        <source>Starts soon (%1)</source>
        <translation>Commence bientôt (%1)</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>À faire aujourd’hui</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>Échéance proche</translation>
    </message>
    <message>
        <source>Due now (%1)</source>
        <translation>À faire maintenant (%1)</translation>
    </message>
    <message>
        <source>Due soon (%1)</source>
        <translation>Échéance proche (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Test reminder</source>
        <translation>Rappel de test</translation>
    </message>
    <message>
        <source>If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one.</source>
        <translation>Si vous voyez ceci, vos notifications de bureau fonctionnent. Les vrais rappels ressemblent exactement à celui-ci.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 à %2</translation>
    </message>
</context>
<context>
    <name>OAuthProgressDialog</name>
    <message>
        <source>Sign in to %1</source>
        <translation>Se connecter à %1</translation>
    </message>
    <message>
        <source>Continue sign-in in your browser</source>
        <translation>Poursuivez la connexion dans votre navigateur</translation>
    </message>
    <message>
        <source>Velmora Calendar opened your default browser to sign in to %1. Once you finish there, the app will pick up automatically.

If your browser didn&apos;t open, or you closed the tab by mistake, click Cancel and try again.</source>
        <translation>Velmora Calendar a ouvert votre navigateur par défaut pour vous connecter à %1. Une fois terminé, l’application reprendra automatiquement.

Si le navigateur ne s’est pas ouvert ou si vous avez fermé l’onglet par erreur, cliquez sur Annuler et réessayez.</translation>
    </message>
</context>
<context>
    <name>OAuthSignIn</name>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Connexion annulée.</translation>
    </message>
    <message>
        <source>Token exchange failed (HTTP %1): %2</source>
        <translation>L’échange de jetons a échoué (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>Token refresh failed (HTTP %1): %2</source>
        <translation>Le renouvellement du jeton a échoué (HTTP %1) : %2</translation>
    </message>
</context>
<context>
    <name>ObjectLocation</name>
    <message>
        <source>The calendar has no valid address.</source>
        <translation>Le calendrier n’a pas d’adresse valide.</translation>
    </message>
    <message>
        <source>The stored address %1 is not inside the calendar %2.</source>
        <translation>L’adresse enregistrée %1 n’est pas dans le calendrier %2.</translation>
    </message>
</context>
<context>
    <name>PdfExportDialog</name>
    <message numerus="yes">
        <source>%1  →  %2  ·  %n event(s)</source>
        <translation>
            <numerusform>%1  →  %2  ·  %n événement</numerusform>
            <numerusform>%1  →  %2  ·  %n événements</numerusform>
        </translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Export Agenda PDF</source>
        <translation>Exporter l&apos;agenda en PDF</translation>
    </message>
    <message>
        <source>Velmora Calendar — Agenda</source>
        <translation>Velmora Calendar — Agenda</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titre :</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Du :</translation>
    </message>
    <message>
        <source>T&amp;o:</source>
        <translation>A&amp;u :</translation>
    </message>
    <message>
        <source>Events use the active View&apos;s calendars, filtered through your current filter rules — the PDF mirrors what&apos;s on screen.</source>
        <translation>Les événements proviennent des calendriers du groupe actif, filtrés par vos règles de filtre actuelles — le PDF reflète ce qui est à l&apos;écran.</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>Enregistrer le PDF…</translation>
    </message>
    <message>
        <source>Range invalid</source>
        <translation>Période non valide</translation>
    </message>
    <message>
        <source>The end date is before the start date.</source>
        <translation>La date de fin est antérieure à la date de début.</translation>
    </message>
    <message>
        <source>Save Agenda PDF</source>
        <translation>Enregistrer l&apos;agenda en PDF</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the PDF</source>
        <translation>Impossible d&apos;écrire le PDF</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>Exporté</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n event(s) to %1.</source>
        <translation>
            <numerusform>%n événement écrit dans %1.</numerusform>
            <numerusform>%n événements écrits dans %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>The PDF could not be started.</source>
        <translation>Impossible de commencer le PDF.</translation>
    </message>
    <message>
        <source>The PDF could not be completed.</source>
        <translation>Impossible de terminer le PDF.</translation>
    </message>
</context>
<context>
    <name>ProviderSync</name>
    <message>
        <source>Parent account missing</source>
        <translation>Compte parent introuvable</translation>
    </message>
    <message>
        <source>The system keyring did not store the renewed sign-in.</source>
        <translation>Le trousseau du système n’a pas enregistré la connexion renouvelée.</translation>
    </message>
    <message>
        <source>The calendar&apos;s changes could not be listed: its full listing expired at once.</source>
        <translation>Impossible de lister les modifications du calendrier : sa liste complète a expiré aussitôt.</translation>
    </message>
    <message>
        <source>The calendar&apos;s events could not be saved.</source>
        <translation>Impossible d’enregistrer les événements du calendrier.</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) failed to save locally; will retry next sync.</source>
        <translation>
            <numerusform>%n événement n’a pas pu être enregistré localement ; nouvel essai à la prochaine synchronisation.</numerusform>
            <numerusform>%n événements n’ont pas pu être enregistrés localement ; nouvel essai à la prochaine synchronisation.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) could not be sent to %1: %2</source>
        <translation>
            <numerusform>%n modification n’a pas pu être envoyée à %1 : %2</numerusform>
            <numerusform>%n modifications n’ont pas pu être envoyées à %1 : %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) on the server were replaced by yours</source>
        <translation>
            <numerusform>%n modification sur le serveur a été remplacée par la vôtre</numerusform>
            <numerusform>%n modifications sur le serveur ont été remplacées par les vôtres</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>« %1 » a été supprimé sur le serveur ; vos modifications l’ont rétabli.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>« %1 » a été modifié sur le serveur ; il n’a donc pas été supprimé.</translation>
    </message>
    <message>
        <source>The system keyring did not answer, so the saved sign-in could not be read. Sync again once the keyring answers.</source>
        <translation>Le trousseau du système n’a pas répondu : la connexion enregistrée n’a pas pu être lue. Synchronisez à nouveau dès que le trousseau répond.</translation>
    </message>
    <message>
        <source>The system keyring is locked, so the saved sign-in could not be read. Unlock it and sync again.</source>
        <translation>Le trousseau du système est verrouillé : la connexion enregistrée n’a pas pu être lue. Déverrouillez-le et synchronisez à nouveau.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while it was being deleted; the next sync tries again.</source>
        <translation>« %1 » a de nouveau été modifié sur le serveur pendant sa suppression ; la prochaine synchronisation réessaiera.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while your change was being sent; the next sync tries again.</source>
        <translation>« %1 » a de nouveau été modifié sur le serveur pendant l’envoi de votre modification ; la prochaine synchronisation réessaiera.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No release notes available for %1 %2</source>
        <translation>Aucune note de version disponible pour %1 %2</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Recherche de mises à jour…</translation>
    </message>
    <message>
        <source>%1 is up to date (version %2)</source>
        <translation>%1 est à jour (version %2)</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>La recherche de mises à jour a échoué : %1</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Chargement des notes de version…</translation>
    </message>
    <message>
        <source>Join Microsoft Teams Meeting</source>
        <translation>Rejoindre la réunion Microsoft Teams</translation>
    </message>
    <message>
        <source>first</source>
        <translation>premier</translation>
    </message>
    <message>
        <source>second</source>
        <translation>deuxième</translation>
    </message>
    <message>
        <source>third</source>
        <translation>troisième</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>quatrième</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>cinquième</translation>
    </message>
    <message>
        <source>last</source>
        <translation>dernier</translation>
    </message>
    <message>
        <source>second-to-last</source>
        <translation>avant-dernier</translation>
    </message>
    <message>
        <source>%1th-from-last</source>
        <translation>%1e en partant de la fin</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Repeats daily</source>
        <translation>Se répète chaque jour</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Tous les %1 jours</translation>
    </message>
    <message>
        <source>Repeats weekly</source>
        <translation>Se répète chaque semaine</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Toutes les %1 semaines</translation>
    </message>
    <message>
        <source>Repeats monthly</source>
        <translation>Se répète chaque mois</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Tous les %1 mois</translation>
    </message>
    <message>
        <source>Repeats yearly</source>
        <translation>Se répète chaque année</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Tous les %1 ans</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Se répète</translation>
    </message>
    <message>
        <source>on the %1 %2</source>
        <translation>le %1 %2</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>le %1</translation>
    </message>
    <message numerus="yes">
        <source>%n time(s)</source>
        <translation>
            <numerusform>%n fois</numerusform>
            <numerusform>%n fois</numerusform>
        </translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>jusqu&apos;au %1</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>À l&apos;heure de l&apos;événement</translation>
    </message>
    <message>
        <source>%1 min before</source>
        <translation>%1 min avant</translation>
    </message>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n autre</numerusform>
            <numerusform>+%n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>↳ subtask</source>
        <translation>↳ sous-tâche</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Type DELETE to permanently delete &quot;%1&quot;. This cannot be undone.</source>
        <translation>Saisissez DELETE pour supprimer définitivement « %1 ». Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Type DELETE</source>
        <translation>Saisissez DELETE</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; and all of its events?</source>
        <translation>Supprimer « %1 » et tous ses événements ?</translation>
    </message>
    <message numerus="yes">
        <source>This calendar contains %n event(s).</source>
        <translation>
            <numerusform>Ce calendrier contient %n événement.</numerusform>
            <numerusform>Ce calendrier contient %n événements.</numerusform>
        </translation>
    </message>
    <message>
        <source>This will delete the calendar from the CalDAV server for everyone with access.</source>
        <translation>Le calendrier sera supprimé du serveur CalDAV pour toutes les personnes qui y ont accès.</translation>
    </message>
    <message>
        <source>Delete Calendar?</source>
        <translation>Supprimer le calendrier ?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>5 minutes before</source>
        <translation>5 minutes avant</translation>
    </message>
    <message>
        <source>10 minutes before</source>
        <translation>10 minutes avant</translation>
    </message>
    <message>
        <source>15 minutes before</source>
        <translation>15 minutes avant</translation>
    </message>
    <message>
        <source>30 minutes before</source>
        <translation>30 minutes avant</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 heure avant</translation>
    </message>
    <message>
        <source>2 hours before</source>
        <translation>2 heures avant</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 jour avant</translation>
    </message>
    <message>
        <source>2 days before</source>
        <translation>2 jours avant</translation>
    </message>
    <message>
        <source>1 week before</source>
        <translation>1 semaine avant</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutes avant</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 heures avant</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 jours avant</translation>
    </message>
    <message>
        <source>Going</source>
        <translation>Participe</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Refusé</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>Peut-être</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Délégué</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>Pas de réponse</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n jour avant</numerusform>
            <numerusform>%n jours avant</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n heure avant</numerusform>
            <numerusform>%n heures avant</numerusform>
        </translation>
    </message>
    <message>
        <source>The calendar is removed from this device only; it stays on its server.</source>
        <translation>Le calendrier est retiré de cet appareil uniquement ; il reste sur son serveur.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Nom du modèle</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Date de début</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Date d&apos;échéance</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>There is nothing to add.</source>
        <translation>Il n’y a rien à ajouter.</translation>
    </message>
    <message>
        <source>The text names a time or date that does not exist.</source>
        <translation>Le texte indique une heure ou une date qui n’existe pas.</translation>
    </message>
    <message>
        <source>No calendar can take the item.</source>
        <translation>Aucun calendrier ne peut recevoir l’élément.</translation>
    </message>
    <message>
        <source>The item could not be saved.</source>
        <translation>L’élément n’a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>« %1 » créé</translation>
    </message>
</context>
<context>
    <name>QuickAddDialog</name>
    <message>
        <source>Quick Add</source>
        <translation>Ajout rapide</translation>
    </message>
    <message>
        <source>Type an event or reminder in plain English.</source>
        <translation>Saisissez un événement ou un rappel en anglais simple.</translation>
    </message>
    <message>
        <source>e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>p. ex. «&#xa0;lunch Thursday 1pm&#xa0;»</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the date or time.</source>
        <translation>Impossible de lire la date ou l&apos;heure.</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>To-do</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>No due date</source>
        <translation>Pas d&apos;échéance</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>Couldn&apos;t save event</source>
        <translation>Impossible d&apos;enregistrer l&apos;événement</translation>
    </message>
</context>
<context>
    <name>RecurrenceEditDialog</name>
    <message>
        <source>Recurrence</source>
        <translation>Récurrence</translation>
    </message>
    <message>
        <source>This rule was made in another app and is kept as it is.</source>
        <translation>Cette règle a été créée dans une autre application et est conservée telle quelle.</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>Remplacer…</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Toutes les semaines</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Tous les mois</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Tous les ans</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>On day of the month</source>
        <translation>Le jour du mois</translation>
    </message>
    <message>
        <source>of every month</source>
        <translation>de chaque mois</translation>
    </message>
    <message>
        <source>On the nth weekday</source>
        <translation>Le n-ième jour de la semaine</translation>
    </message>
    <message>
        <source>first</source>
        <translation>premier</translation>
    </message>
    <message>
        <source>second</source>
        <translation>deuxième</translation>
    </message>
    <message>
        <source>third</source>
        <translation>troisième</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>quatrième</translation>
    </message>
    <message>
        <source>last</source>
        <translation>dernier</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>lundi</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>mardi</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>mercredi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>jeudi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>vendredi</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>samedi</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>dimanche</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>occurrences</source>
        <translation>occurrences</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Le</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Se termine</translation>
    </message>
    <message numerus="yes">
        <source>Every %n day(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Chaque %n jour</numerusform>
            <numerusform>Tous les %n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n week(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Chaque %n semaine</numerusform>
            <numerusform>Toutes les %n semaines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n month(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Chaque %n mois</numerusform>
            <numerusform>Tous les %n mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n year(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>Chaque %n année</numerusform>
            <numerusform>Tous les %n ans</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecurringEditScopeDialog</name>
    <message>
        <source>Edit Recurring Event</source>
        <translation>Modifier l’événement périodique</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>Modifier « %1 »</translation>
    </message>
    <message>
        <source>This event repeats. Apply your changes to:</source>
        <translation>Cet événement se répète. Appliquer les modifications à :</translation>
    </message>
    <message>
        <source>This event only</source>
        <translation>Cet événement uniquement</translation>
    </message>
    <message>
        <source>Only this occurrence is changed; the rest of the series stays as it was.</source>
        <translation>Seule cette occurrence est modifiée ; le reste de la série reste inchangé.</translation>
    </message>
    <message>
        <source>This and following events</source>
        <translation>Cet événement et les suivants</translation>
    </message>
    <message>
        <source>This occurrence and every later one inherit the change. Past occurrences keep their original times.</source>
        <translation>Cette occurrence et toutes les suivantes reçoivent la modification. Les occurrences passées gardent leurs horaires d’origine.</translation>
    </message>
    <message>
        <source>All events in the series</source>
        <translation>Tous les événements de la série</translation>
    </message>
    <message>
        <source>The master event shifts; every occurrence — past and future — moves with it.</source>
        <translation>L’événement principal est décalé ; toutes les occurrences, passées et futures, suivent.</translation>
    </message>
    <message>
        <source>Delete Recurring Event</source>
        <translation>Supprimer l’événement récurrent</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>Supprimer « %1 »</translation>
    </message>
    <message>
        <source>This event repeats. Delete (you can undo with %1):</source>
        <translation>Cet événement se répète. Supprimer (annulable avec %1) :</translation>
    </message>
    <message>
        <source>Only this occurrence is deleted; the rest of the series stays.</source>
        <translation>Seule cette occurrence est supprimée ; le reste de la série demeure.</translation>
    </message>
    <message>
        <source>This occurrence and every later one are deleted; earlier ones stay.</source>
        <translation>Cette occurrence et toutes les suivantes sont supprimées ; les précédentes demeurent.</translation>
    </message>
    <message>
        <source>The whole series is deleted, past and future occurrences alike.</source>
        <translation>Toute la série est supprimée, occurrences passées comme futures.</translation>
    </message>
</context>
<context>
    <name>RemindersPane</name>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Delete all completed reminders</source>
        <translation>Supprimer tous les rappels terminés</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminés</translation>
    </message>
    <message>
        <source>Show completed reminders</source>
        <translation>Afficher les rappels terminés</translation>
    </message>
    <message>
        <source>No reminders yet</source>
        <translation>Aucun rappel pour l’instant</translation>
    </message>
    <message>
        <source>Add a reminder to get a nudge at the time you set.</source>
        <translation>Ajoutez un rappel pour être prévenu à l’heure choisie.</translation>
    </message>
    <message>
        <source>+ New Reminder</source>
        <translation>+ Nouveau rappel</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>À venir</translation>
    </message>
    <message>
        <source>No date</source>
        <translation>Sans date</translation>
    </message>
    <message>
        <source>Clear completed reminders?</source>
        <translation>Effacer les rappels terminés ?</translation>
    </message>
    <message numerus="yes">
        <source>Delete all %n completed reminder(s)? This cannot be undone.</source>
        <translation>
            <numerusform>Supprimer %n rappel terminé ? Cette action est irréversible.</numerusform>
            <numerusform>Supprimer les %n rappels terminés ? Cette action est irréversible.</numerusform>
        </translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Aucun calendrier</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Créez d’abord un calendrier.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marquer comme non terminée</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marquer comme terminée</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete reminder?</source>
        <translation>Supprimer le rappel ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>Supprimer « %1 » ? Cette action est irréversible.</translation>
    </message>
</context>
<context>
    <name>RestTransport</name>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Le serveur n’a pas répondu dans un délai de %n seconde.</numerusform>
            <numerusform>Le serveur n’a pas répondu dans un délai de %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply was larger than %1 MB; it was not read.</source>
        <translation>La réponse du serveur dépassait %1 Mo ; elle n’a pas été lue.</translation>
    </message>
</context>
<context>
    <name>RruleFormat</name>
    <message>
        <source>Mon</source>
        <translation>lun.</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer.</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu.</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven.</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam.</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dim.</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Search events by title, location, or notes…</source>
        <translation>Rechercher des événements par titre, lieu ou notes…</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Période :</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Toutes les dates</translation>
    </message>
    <message>
        <source>Past 30 days</source>
        <translation>30 derniers jours</translation>
    </message>
    <message>
        <source>Past 90 days</source>
        <translation>90 derniers jours</translation>
    </message>
    <message>
        <source>Next 30 days</source>
        <translation>30 prochains jours</translation>
    </message>
    <message>
        <source>Next 12 months</source>
        <translation>12 prochains mois</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Calendriers</translation>
    </message>
    <message>
        <source>Type to search.</source>
        <translation>Saisissez du texte pour rechercher.</translation>
    </message>
    <message>
        <source>Keep typing…</source>
        <translation>Continuez à saisir…</translation>
    </message>
    <message numerus="yes">
        <source>%n result(s).</source>
        <translation>
            <numerusform>%n résultat.</numerusform>
            <numerusform>%n résultats.</numerusform>
        </translation>
    </message>
    <message>
        <source>No matches in this range.</source>
        <translation>Aucun résultat sur cette période.</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (toute la journée)</translation>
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
        <translation>(Sans titre)</translation>
    </message>
</context>
<context>
    <name>ServiceAccountControls</name>
    <message>
        <source>Signed in to Velmora</source>
        <translation>Connecté à Velmora</translation>
    </message>
    <message>
        <source>Velmora sign-in failed: %1</source>
        <translation>Échec de la connexion à Velmora : %1</translation>
    </message>
    <message>
        <source>Signed out of Velmora</source>
        <translation>Déconnecté de Velmora</translation>
    </message>
    <message>
        <source>Signed in to Velmora as %1</source>
        <translation>Connecté à Velmora en tant que %1</translation>
    </message>
    <message>
        <source>Manage your account</source>
        <translation>Gérer votre compte</translation>
    </message>
    <message>
        <source>Sign in or sign up</source>
        <translation>Se connecter ou s’inscrire</translation>
    </message>
    <message>
        <source>The earlier Velmora calendars could not be removed; nothing was synced.</source>
        <translation>Les calendriers Velmora précédents n’ont pas pu être supprimés ; rien n’a été synchronisé.</translation>
    </message>
    <message>
        <source>Velmora Account</source>
        <translation>Compte Velmora</translation>
    </message>
</context>
<context>
    <name>ServiceUserQuestion</name>
    <message>
        <source>another account</source>
        <translation>un autre compte</translation>
    </message>
    <message>
        <source>You signed in to Velmora as %1, but the Velmora calendars on this computer belong to %2.</source>
        <translation>Vous êtes connecté à Velmora en tant que %1, mais les calendriers Velmora de cet ordinateur appartiennent à %2.</translation>
    </message>
    <message>
        <source>Continue as %1 removes the Velmora calendars of %2 and the events of your Personal calendar from this computer, then syncs the calendars of %1. Sign out keeps everything as it is.</source>
        <translation>Continuer en tant que %1 supprime de cet ordinateur les calendriers Velmora de %2 et les événements de votre calendrier Personnel, puis synchronise les calendriers de %1. Se déconnecter laisse tout en l’état.</translation>
    </message>
    <message>
        <source>Another Velmora Account</source>
        <translation>Autre compte Velmora</translation>
    </message>
    <message>
        <source>Continue as %1</source>
        <translation>Continuer en tant que %1</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Se déconnecter</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>&amp;Thème</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>Utiliser la valeur par défaut</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>Couleur d&apos;accent</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>X-Large</source>
        <translation>Très grande</translation>
    </message>
    <message>
        <source>&amp;Font size</source>
        <translation>Taille de &amp;police</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Par défaut du système</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Lundi</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Mardi</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mercredi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Jeudi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Vendredi</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samedi</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Dimanche</translation>
    </message>
    <message>
        <source>Week starts on</source>
        <translation>La semaine commence le</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source>Workday hours</source>
        <translation>Heures de travail</translation>
    </message>
    <message>
        <source>Show week numbers in mini-cal</source>
        <translation>Afficher les numéros de semaine dans le mini-calendrier</translation>
    </message>
    <message>
        <source>Default for new events</source>
        <translation>Par défaut pour les nouveaux événements</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>Par défaut pour les nouvelles tâches</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>12-hour (1:30 PM)</source>
        <translation>12 heures (1:30 PM)</translation>
    </message>
    <message>
        <source>24-hour (13:30)</source>
        <translation>24 heures (13:30)</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>Format de l&apos;heure</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Météo</translation>
    </message>
    <message>
        <source>Show weather in calendar headers</source>
        <translation>Afficher la météo dans les en-têtes du calendrier</translation>
    </message>
    <message>
        <source>Configure location and units…</source>
        <translation>Configurer le lieu et les unités…</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Ouvrir à la connexion</translation>
    </message>
    <message>
        <source>Launch Velmora Calendar to the system tray when you log in so calendars keep syncing without you needing to open the window.</source>
        <translation>Lance Velmora Calendar dans la zone de notification à la connexion pour que les calendriers restent synchronisés sans ouvrir la fenêtre.</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>Fermer dans la zone de notification</translation>
    </message>
    <message>
        <source>When enabled, clicking the window&apos;s close button hides the window to the system tray instead of quitting. Use File → Quit to actually exit.</source>
        <translation>Si activé, le bouton de fermeture masque la fenêtre dans la zone de notification au lieu de quitter. Utilisez Fichier → Quitter pour vraiment quitter.</translation>
    </message>
    <message>
        <source>Start minimized to tray</source>
        <translation>Démarrer réduit dans la zone de notification</translation>
    </message>
    <message>
        <source>Launch directly to the tray without showing the window — pair with Open at login for a fully background-running app.</source>
        <translation>Démarre directement dans la zone de notification sans afficher la fenêtre — à combiner avec Ouvrir à la connexion pour une application entièrement en arrière-plan.</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Ask me each time</source>
        <translation>Me demander à chaque fois</translation>
    </message>
    <message>
        <source>Create a new event from the task</source>
        <translation>Créer un nouvel événement à partir de la tâche</translation>
    </message>
    <message>
        <source>Set the task&apos;s start date</source>
        <translation>Définir la date de début de la tâche</translation>
    </message>
    <message>
        <source>Set the task&apos;s due date</source>
        <translation>Définir la date d&apos;échéance de la tâche</translation>
    </message>
    <message>
        <source>When you drag a task from the Tasks pane onto the calendar, Velmora can create a new event from it, fill in the task&apos;s start or due date based on where you dropped it, or ask you each time.</source>
        <translation>Quand vous faites glisser une tâche du panneau Tâches sur le calendrier, Velmora peut en créer un nouvel événement, renseigner sa date de début ou d&apos;échéance selon l&apos;endroit du dépôt, ou vous demander à chaque fois.</translation>
    </message>
    <message>
        <source>Drop a task onto the calendar:</source>
        <translation>Déposer une tâche sur le calendrier :</translation>
    </message>
    <message>
        <source>Cross-device sync</source>
        <translation>Synchronisation entre appareils</translation>
    </message>
    <message>
        <source>Pick what syncs through your Velmora account to your other devices. Calendar events from Google, Microsoft, and CalDAV servers sync directly with those services and aren&apos;t affected by these toggles.</source>
        <translation>Choisissez ce qui se synchronise via votre compte Velmora avec vos autres appareils. Les événements de Google, Microsoft et des serveurs CalDAV se synchronisent directement avec ces services et ne dépendent pas de ces options.</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>Groupes de calendriers</translation>
    </message>
    <message>
        <source>Event templates</source>
        <translation>Modèles d&apos;événements</translation>
    </message>
    <message>
        <source>App preferences (theme, time format, etc.)</source>
        <translation>Préférences de l&apos;application (thème, format de l&apos;heure, etc.)</translation>
    </message>
    <message>
        <source>Account credentials (CalDAV servers and tokens)</source>
        <translation>Identifiants des comptes (serveurs CalDAV et jetons)</translation>
    </message>
    <message>
        <source>CalDAV usernames and app passwords ride alongside the rest of the bucket so a new device picks up your servers without re-entering credentials.</source>
        <translation>Les noms d&apos;utilisateur et mots de passe d&apos;application CalDAV voyagent avec le reste des données, afin qu&apos;un nouvel appareil récupère vos serveurs sans ressaisir les identifiants.</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Synchroniser maintenant</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Sign in to your Velmora account to start syncing.</source>
        <translation>Connectez-vous à votre compte Velmora pour commencer la synchronisation.</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Synchronisation…</translation>
    </message>
    <message>
        <source>(use first available)</source>
        <translation>(utiliser le premier disponible)</translation>
    </message>
    <message>
        <source>(use last calendar)</source>
        <translation>(utiliser le dernier calendrier)</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>Sync failed; will retry.</source>
        <translation>Échec de la synchronisation ; nouvelle tentative prévue.</translation>
    </message>
    <message>
        <source>Sign-in expired. Please sign in again.</source>
        <translation>La connexion a expiré. Veuillez vous reconnecter.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save your preferences.</source>
        <translation>Impossible d&apos;enregistrer vos préférences.</translation>
    </message>
    <message>
        <source>Custom accent (%1). Click to change.</source>
        <translation>Accent personnalisé (%1). Cliquez pour le modifier.</translation>
    </message>
    <message>
        <source>Default accent (%1). Click to override.</source>
        <translation>Accent par défaut (%1). Cliquez pour le remplacer.</translation>
    </message>
    <message>
        <source>This device&apos;s settings could not be sent: %1</source>
        <translation>Les réglages de cet appareil n&apos;ont pas pu être envoyés : %1</translation>
    </message>
    <message>
        <source>Could not change the login entry: %1 could not be written.</source>
        <translation>Impossible de modifier l’entrée de connexion : %1 n’a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The running calendar did not answer; the command was not carried out.</source>
        <translation>Le calendrier en cours d’exécution n’a pas répondu ; la commande n’a pas été exécutée.</translation>
    </message>
    <message>
        <source>The running calendar refused the command.</source>
        <translation>Le calendrier en cours d’exécution a refusé la commande.</translation>
    </message>
    <message>
        <source>The running calendar did not answer in time; whether the command was carried out is unknown.</source>
        <translation>Le calendrier en cours n’a pas répondu à temps ; on ne sait pas si la commande a été exécutée.</translation>
    </message>
    <message>
        <source>Show today&apos;s date</source>
        <translation>Afficher la date du jour</translation>
    </message>
    <message>
        <source>Open the form for a new event</source>
        <translation>Ouvrir le formulaire d’un nouvel événement</translation>
    </message>
    <message>
        <source>--quick-add TEXT</source>
        <translation>--quick-add TEXTE</translation>
    </message>
    <message>
        <source>Add an event, task or reminder from one line of text</source>
        <translation>Ajouter un événement, une tâche ou un rappel à partir d’une ligne de texte</translation>
    </message>
    <message>
        <source>--ics FILE</source>
        <translation>--ics FICHIER</translation>
    </message>
    <message>
        <source>Import the events of an iCalendar file</source>
        <translation>Importer les événements d’un fichier iCalendar</translation>
    </message>
    <message>
        <source>FILE.ics</source>
        <translation>FICHIER.ics</translation>
    </message>
    <message>
        <source>Start without showing the window</source>
        <translation>Démarrer sans afficher la fenêtre</translation>
    </message>
    <message>
        <source>Show these options and exit</source>
        <translation>Afficher ces options et quitter</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE.ics]</source>
        <translation>Utilisation : %1 [options] [FICHIER.ics]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>When the calendar is already running, the command goes to that window.</source>
        <translation>Si le calendrier est déjà ouvert, la commande est transmise à cette fenêtre.</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>L’option %1 attend une valeur.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Option inconnue : %1</translation>
    </message>
</context>
<context>
    <name>SyncDriver</name>
    <message>
        <source>Syncing %1: %2 events…</source>
        <translation>Synchronisation de %1 : %2 événements…</translation>
    </message>
    <message numerus="yes">
        <source>Discovered %n new calendar(s).</source>
        <translation>
            <numerusform>%n nouveau calendrier trouvé.</numerusform>
            <numerusform>%n nouveaux calendriers trouvés.</numerusform>
        </translation>
    </message>
    <message>
        <source>All caught up, nothing waiting to sync.</source>
        <translation>Tout est à jour, rien n&apos;attend d&apos;être synchronisé.</translation>
    </message>
    <message>
        <source>No sync accounts configured. Add one in Calendar Accounts.</source>
        <translation>Aucun compte de synchronisation configuré. Ajoutez-en un dans Comptes de calendrier.</translation>
    </message>
    <message numerus="yes">
        <source>Cleared %n calendar sync token(s), running full sync…</source>
        <translation>
            <numerusform>%n jeton de synchronisation effacé, synchronisation complète en cours…</numerusform>
            <numerusform>%n jetons de synchronisation effacés, synchronisation complète en cours…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: password needed</source>
        <translation>
            <numerusform>%n compte n’a pas pu se synchroniser : mot de passe requis</numerusform>
            <numerusform>%n comptes n’ont pas pu se synchroniser : mot de passe requis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s)</source>
        <translation>
            <numerusform>%n événement synchronisé</numerusform>
            <numerusform>%n événements synchronisés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Syncing %n account(s)…</source>
        <translation>
            <numerusform>Synchronisation de %n compte…</numerusform>
            <numerusform>Synchronisation de %n comptes…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n task(s)</source>
        <translation>
            <numerusform>%n tâche synchronisée</numerusform>
            <numerusform>%n tâches synchronisées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s) and %1</source>
        <translation>
            <numerusform>%n événement et %1 synchronisés</numerusform>
            <numerusform>%n événements et %1 synchronisés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n task(s)</source>
        <translation>
            <numerusform>%n tâche</numerusform>
            <numerusform>%n tâches</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: no system keyring (Secret Service) is available to keep the password</source>
        <translation>
            <numerusform>%n compte n’a pas pu être synchronisé : aucun trousseau du système (Secret Service) n’est disponible pour conserver le mot de passe</numerusform>
            <numerusform>%n comptes n’ont pas pu être synchronisés : aucun trousseau du système (Secret Service) n’est disponible pour conserver le mot de passe</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TaskDetailsPopover</name>
    <message>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Ajouter une sous-tâche</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(Tâche sans titre)</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>%1 priority</source>
        <translation>Priorité %1</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(Événement sans titre)</translation>
    </message>
    <message>
        <source>Linked event:</source>
        <translation>Événement lié :</translation>
    </message>
    <message>
        <source>Linked events:</source>
        <translation>Événements liés :</translation>
    </message>
    <message>
        <source>Mark incomplete</source>
        <translation>Marquer comme non terminée</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>Marquer comme terminée</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Supprimer la tâche ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>Supprimer « %1 » ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Starts %1</source>
        <translation>Commence %1</translation>
    </message>
</context>
<context>
    <name>TaskDrop</name>
    <message>
        <source>Couldn&apos;t update task — see log.</source>
        <translation>Impossible de mettre à jour la tâche — voir le journal.</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Set start date for &quot;%1&quot; to %2</source>
        <translation>Date de début de « %1 » fixée au %2</translation>
    </message>
    <message>
        <source>Set due date for &quot;%1&quot; to %2</source>
        <translation>Échéance de « %1 » fixée au %2</translation>
    </message>
    <message>
        <source>Create event from task</source>
        <translation>Créer un événement à partir de la tâche</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Définir la date de début</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Définir l’échéance</translation>
    </message>
</context>
<context>
    <name>TaskFormDialog</name>
    <message>
        <source>Edit Task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>Subtasks stay in their parent task&apos;s calendar.</source>
        <translation>Les sous-tâches restent dans le calendrier de leur tâche parente.</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>Update the task and save to apply.</source>
        <translation>Modifiez la tâche et enregistrez pour appliquer.</translation>
    </message>
    <message>
        <source>Drop a quick to-do; due date and priority are optional.</source>
        <translation>Notez une tâche rapide ; l’échéance et la priorité sont facultatives.</translation>
    </message>
    <message>
        <source>Buy birthday gift, prep Q1 report…</source>
        <translation>Acheter un cadeau d’anniversaire, préparer le rapport T1…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titre</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Calendrier</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>Définir la date de début</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>&amp;Début</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>Définir l’échéance</translation>
    </message>
    <message>
        <source>&amp;Due</source>
        <translation>É&amp;chéance</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>Ra&amp;ppels</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Ne se répète pas</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Répéter</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Date d’échéance</translation>
    </message>
    <message>
        <source>Completion date</source>
        <translation>Date d’achèvement</translation>
    </message>
    <message>
        <source>Due date: next due = current due + interval.
Completion date: next due = today + interval.</source>
        <translation>Date d’échéance : prochaine échéance = échéance actuelle + intervalle.
Date d’achèvement : prochaine échéance = aujourd’hui + intervalle.</translation>
    </message>
    <message>
        <source>Repeats &amp;from</source>
        <translation>Répéter à &amp;partir de</translation>
    </message>
    <message>
        <source>— None</source>
        <translation>— Aucune</translation>
    </message>
    <message>
        <source>● High</source>
        <translation>● Haute</translation>
    </message>
    <message>
        <source>● Medium</source>
        <translation>● Moyenne</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● Basse</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>&amp;Priorité</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>e.g. Personal, Health, Errands</source>
        <translation>p. ex. Personnel, Santé, Courses</translation>
    </message>
    <message>
        <source>&amp;Categories</source>
        <translation>Caté&amp;gories</translation>
    </message>
    <message>
        <source>Steps, links, context…</source>
        <translation>Étapes, liens, contexte…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notes</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>Créer la tâche</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Aucun rappel</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Supprimer le rappel</translation>
    </message>
    <message>
        <source>At due time</source>
        <translation>À l’échéance</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n minute avant</numerusform>
            <numerusform>%n minutes avant</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 heure avant</translation>
    </message>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n heure avant</numerusform>
            <numerusform>%n heures avant</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 jour avant</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n jour avant</numerusform>
            <numerusform>%n jours avant</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Reminder</source>
        <translation>Modifier le rappel</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>Nouveau rappel</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>Modifier le rappel</translation>
    </message>
    <message>
        <source>New reminder</source>
        <translation>Nouveau rappel</translation>
    </message>
    <message>
        <source>A reminder is a to-do that nudges you at the time you set.</source>
        <translation>Un rappel est une tâche qui vous prévient à l’heure choisie.</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Me rappeler</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Étiquettes</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>Créer le rappel</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>Titre requis</translation>
    </message>
    <message>
        <source>Please enter a title for the task.</source>
        <translation>Veuillez saisir un titre pour la tâche.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Aucun calendrier</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Créez d’abord un calendrier.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the task.</source>
        <translation>Impossible d’enregistrer la tâche.</translation>
    </message>
    <message>
        <source>New Subtask</source>
        <translation>Nouvelle sous-tâche</translation>
    </message>
    <message>
        <source>New subtask</source>
        <translation>Nouvelle sous-tâche</translation>
    </message>
    <message>
        <source>New Subtask of &quot;%1&quot;</source>
        <translation>Nouvelle sous-tâche de « %1 »</translation>
    </message>
    <message>
        <source>New subtask of &quot;%1&quot;</source>
        <translation>Nouvelle sous-tâche de « %1 »</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>Date ou heure non comprise</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>« %1 » ne peut être lu ni comme une date ni comme une heure. Rien n&apos;a été enregistré ; saisissez-le comme le champ l&apos;affiche.</translation>
    </message>
</context>
<context>
    <name>TasksPane</name>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Filter tasks</source>
        <translation>Filtrer les tâches</translation>
    </message>
    <message>
        <source>All tasks</source>
        <translation>Toutes les tâches</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>À faire aujourd’hui</translation>
    </message>
    <message>
        <source>Due this week</source>
        <translation>À faire cette semaine</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>Group by calendar</source>
        <translation>Grouper par calendrier</translation>
    </message>
    <message>
        <source>Hide completed</source>
        <translation>Masquer les tâches terminées</translation>
    </message>
    <message>
        <source>Show notes</source>
        <translation>Afficher les notes</translation>
    </message>
    <message>
        <source>Show categories</source>
        <translation>Afficher les catégories</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>Aucune tâche pour l’instant</translation>
    </message>
    <message>
        <source>Create a task to track what needs doing.</source>
        <translation>Créez une tâche pour suivre ce qu’il reste à faire.</translation>
    </message>
    <message>
        <source>+ New Task</source>
        <translation>+ Nouvelle tâche</translation>
    </message>
    <message>
        <source>Nothing due today</source>
        <translation>Rien à faire aujourd’hui</translation>
    </message>
    <message>
        <source>Switch the filter to see other tasks.</source>
        <translation>Changez de filtre pour voir d’autres tâches.</translation>
    </message>
    <message>
        <source>Nothing due this week</source>
        <translation>Rien à faire cette semaine</translation>
    </message>
    <message>
        <source>Nothing overdue</source>
        <translation>Rien en retard</translation>
    </message>
    <message>
        <source>You&apos;re caught up. Nice.</source>
        <translation>Vous êtes à jour. Bravo.</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>Aucun calendrier</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>Créez d’abord un calendrier.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>Ajouter une sous-tâche</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>Marquer comme non terminée</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>Marquer comme terminée</translation>
    </message>
    <message>
        <source>Clear In Progress</source>
        <translation>Retirer « En cours »</translation>
    </message>
    <message>
        <source>Mark In Progress</source>
        <translation>Marquer en cours</translation>
    </message>
    <message>
        <source>Restore Task</source>
        <translation>Restaurer la tâche</translation>
    </message>
    <message>
        <source>Mark Cancelled</source>
        <translation>Marquer comme annulée</translation>
    </message>
    <message>
        <source>Make Top-Level</source>
        <translation>Mettre au premier niveau</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>Supprimer la tâche ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>Supprimer « %1 » ? Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Can&apos;t move task</source>
        <translation>Impossible de déplacer la tâche</translation>
    </message>
    <message>
        <source>Subtasks must belong to the same calendar as their parent. Move &quot;%1&quot; to the same calendar first.</source>
        <translation>Les sous-tâches doivent appartenir au même calendrier que leur tâche parente. Déplacez d’abord « %1 » dans ce calendrier.</translation>
    </message>
</context>
<context>
    <name>TasksPaneRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>En attente de synchronisation</translation>
    </message>
    <message>
        <source>IN PROGRESS</source>
        <translation>EN COURS</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>ANNULÉE</translation>
    </message>
</context>
<context>
    <name>TemplateEditorDialog</name>
    <message>
        <source>New Template</source>
        <translation>Nouveau modèle</translation>
    </message>
    <message>
        <source>Edit Template</source>
        <translation>Modifier le modèle</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>À l&apos;heure de l&apos;événement</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) before</source>
        <translation>
            <numerusform>%n minute avant</numerusform>
            <numerusform>%n minutes avant</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 heure avant</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n jour avant</numerusform>
            <numerusform>%n jours avant</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n heure avant</numerusform>
            <numerusform>%n heures avant</numerusform>
        </translation>
    </message>
    <message>
        <source>e.g., Standup, Doctor visit</source>
        <translation>p. ex. Point quotidien, Visite médicale</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>Nom du modèle</translation>
    </message>
    <message>
        <source>Event title shown on the calendar</source>
        <translation>Titre de l&apos;événement affiché dans le calendrier</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>Titre de l&apos;événement</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Optional location</source>
        <translation>Lieu facultatif</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>Utiliser la couleur du calendrier</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>All-day event</source>
        <translation>Événement sur la journée</translation>
    </message>
    <message>
        <source>h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>m</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Default duration</source>
        <translation>Durée par défaut</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ Ajouter un rappel</translation>
    </message>
    <message>
        <source>(use default)</source>
        <translation>(utiliser celui par défaut)</translation>
    </message>
    <message>
        <source>Inherits the calendar&apos;s color. Click to override.</source>
        <translation>Reprend la couleur du calendrier. Cliquez pour la remplacer.</translation>
    </message>
    <message>
        <source>%1, click to change.</source>
        <translation>%1, cliquez pour modifier.</translation>
    </message>
    <message>
        <source>Template color</source>
        <translation>Couleur du modèle</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>Ne se répète pas</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>Aucun rappel</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>Supprimer le rappel</translation>
    </message>
    <message>
        <source>Missing name</source>
        <translation>Nom manquant</translation>
    </message>
    <message>
        <source>Give this template a name so you can pick it later.</source>
        <translation>Donnez un nom à ce modèle pour pouvoir le choisir plus tard.</translation>
    </message>
    <message>
        <source>Missing event title</source>
        <translation>Titre de l&apos;événement manquant</translation>
    </message>
    <message>
        <source>Set the event title. That&apos;s what events created from this template will be called.</source>
        <translation>Indiquez le titre de l&apos;événement. C&apos;est ainsi que s&apos;appelleront les événements créés à partir de ce modèle.</translation>
    </message>
</context>
<context>
    <name>TimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>&amp;Show Calendar</source>
        <translation>&amp;Afficher le calendrier</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>Synchroniser &amp;maintenant</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Velmora Calendar — Last sync failed</source>
        <translation>Velmora Calendar — La dernière synchronisation a échoué</translation>
    </message>
    <message>
        <source>Velmora Calendar — Sync failed: %1</source>
        <translation>Velmora Calendar — Échec de la synchronisation : %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — No upcoming events</source>
        <translation>Velmora Calendar — Aucun événement à venir</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>today</source>
        <translation>aujourd’hui</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>demain</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 (%2, all day)</source>
        <translation>Velmora Calendar — Prochain : %1 (%2, toute la journée)</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>à %1</translation>
    </message>
    <message>
        <source>tomorrow at %1</source>
        <translation>demain à %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 %2</source>
        <translation>Velmora Calendar — Prochain : %1 %2</translation>
    </message>
</context>
<context>
    <name>VelAccount::AuthClient</name>
    <message>
        <source>Failed to start local auth server</source>
        <translation>Impossible de démarrer le serveur d’authentification local</translation>
    </message>
    <message>
        <source>Sign-in timed out.</source>
        <translation>Le délai de connexion est dépassé.</translation>
    </message>
    <message>
        <source>No tokens received</source>
        <translation>Aucun jeton reçu</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Cette connexion n&apos;a pas été lancée par l&apos;application.</translation>
    </message>
    <message>
        <source>The account of this sign-in could not be read.</source>
        <translation>Le compte de cette connexion n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>Connexion annulée.</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Sign in to Velmora as %1?</source>
        <translation>Se connecter à Velmora en tant que %1 ?</translation>
    </message>
</context>
<context>
    <name>VelAccount::ShareMembersDialog</name>
    <message>
        <source>People with access</source>
        <translation>Personnes ayant accès</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>Ajouter des personnes</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>Partagé avec personne pour l&apos;instant.</translation>
    </message>
    <message>
        <source>You don&apos;t have a family group yet.</source>
        <translation>Vous n&apos;avez pas encore de groupe familial.</translation>
    </message>
    <message>
        <source>All group members already have access</source>
        <translation>Tous les membres du groupe ont déjà accès</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>Retirer l&apos;accès</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Remove access?</source>
        <translation>Retirer l&apos;accès ?</translation>
    </message>
    <message>
        <source>%1 will no longer have access. Continue?</source>
        <translation>%1 n&apos;aura plus accès. Continuer ?</translation>
    </message>
    <message>
        <source>Couldn&apos;t load who has access. Close and try again.</source>
        <translation>Impossible de charger qui a accès. Fermez et réessayez.</translation>
    </message>
    <message>
        <source>Could not share with %1.</source>
        <translation>Impossible de partager avec %1.</translation>
    </message>
    <message>
        <source>Could not remove %1.</source>
        <translation>Impossible de retirer %1.</translation>
    </message>
</context>
<context>
    <name>VelAccount::WebAuthHandler</name>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>This address is not part of the sign-in.</source>
        <translation>Cette adresse ne fait pas partie de la connexion.</translation>
    </message>
    <message>
        <source>Sign-in not accepted</source>
        <translation>Connexion refusée</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>Cette connexion n’a pas été lancée par l’application.</translation>
    </message>
    <message>
        <source>Authentication complete!</source>
        <translation>Authentification terminée !</translation>
    </message>
    <message>
        <source>You can close this tab and return to the application.</source>
        <translation>Vous pouvez fermer cet onglet et revenir à l’application.</translation>
    </message>
    <message>
        <source>Sign-in failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>No tokens were received. Please try again.</source>
        <translation>Aucun jeton n’a été reçu. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Almost done</source>
        <translation>Presque terminé</translation>
    </message>
    <message>
        <source>Return to the application to finish signing in.</source>
        <translation>Revenez à l&apos;application pour terminer la connexion.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::UpdateDialog</name>
    <message>
        <source>Update available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message>
        <source>A new version of %1 is available.</source>
        <translation>Une nouvelle version de %1 est disponible.</translation>
    </message>
    <message>
        <source>You have version %1. The latest version is %2.</source>
        <translation>Vous avez la version %1. La dernière version est %2.</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>Chargement des notes de version…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Release notes are not available for this version.</source>
        <translation>Les notes de version ne sont pas disponibles pour cette version.</translation>
    </message>
</context>
<context>
    <name>VelUpdate::WhatsNewDialog</name>
    <message>
        <source>What&apos;s New in %1 %2</source>
        <translation>Nouveautés de %1 %2</translation>
    </message>
    <message>
        <source>What&apos;s new in %1 %2</source>
        <translation>Nouveautés de %1 %2</translation>
    </message>
    <message>
        <source>You are running version %1</source>
        <translation>Vous utilisez la version %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Télécharger %1</translation>
    </message>
</context>
<context>
    <name>Velmora::CalendarUpgradeService</name>
    <message>
        <source>This calendar is already being moved to Velmora</source>
        <translation>Ce calendrier est déjà en cours de transfert vers Velmora</translation>
    </message>
    <message>
        <source>Calendar&apos;s account is missing</source>
        <translation>Le compte du calendrier est introuvable</translation>
    </message>
    <message>
        <source>Only Velmora-native calendars can be upgraded</source>
        <translation>Seuls les calendriers propres à Velmora peuvent être transférés</translation>
    </message>
    <message>
        <source>Calendar is already on Velmora</source>
        <translation>Le calendrier est déjà sur Velmora</translation>
    </message>
    <message>
        <source>Server registration failed (HTTP %1)</source>
        <translation>Échec de l&apos;enregistrement sur le serveur (HTTP %1)</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be uploaded (first: %3). Nothing was changed on this device; try again.</source>
        <translation>%1 élément(s) sur %2 n&apos;ont pas pu être envoyés (premier : %3). Rien n&apos;a été modifié sur cet appareil ; réessayez.</translation>
    </message>
    <message>
        <source>The calendar could not be switched to Velmora on this device; try again.</source>
        <translation>Le calendrier n&apos;a pas pu être basculé vers Velmora sur cet appareil ; réessayez.</translation>
    </message>
</context>
<context>
    <name>Velmora::ConfigSyncService</name>
    <message>
        <source>The sync service did not answer.</source>
        <translation>Le service de synchronisation n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1).</source>
        <translation>Le service de synchronisation les a refusés (HTTP %1).</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1): %2</source>
        <translation>Le service de synchronisation les a refusés (HTTP %1) : %2</translation>
    </message>
    <message>
        <source>the account has no server address or user name</source>
        <translation>le compte n&apos;a pas d&apos;adresse de serveur ou de nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Its calendars could not be found: %1</source>
        <translation>Ses agendas n&apos;ont pas pu être trouvés : %1</translation>
    </message>
    <message>
        <source>the system keyring is locked. Once it is unlocked, they are looked up again at the next sync.</source>
        <translation>le trousseau du système est verrouillé. Une fois déverrouillé, ils seront recherchés à nouveau à la prochaine synchronisation.</translation>
    </message>
    <message>
        <source>the system keyring did not answer. They are looked up again at the next sync.</source>
        <translation>le trousseau du système n’a pas répondu. Ils seront recherchés à nouveau à la prochaine synchronisation.</translation>
    </message>
</context>
<context>
    <name>Velmora::SharingBackend</name>
    <message>
        <source>Not signed in</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Sharing failed (HTTP %1)</source>
        <translation>Échec du partage (HTTP %1)</translation>
    </message>
</context>
<context>
    <name>Velmora::SyncClient</name>
    <message>
        <source>Couldn&apos;t register calendar with Velmora (HTTP %1)</source>
        <translation>Impossible d&apos;enregistrer le calendrier auprès de Velmora (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed (HTTP %1)</source>
        <translation>Échec de la récupération depuis Velmora (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed: the answer could not be read</source>
        <translation>Échec de la récupération depuis Velmora : la réponse est illisible</translation>
    </message>
    <message>
        <source>Velmora pull could not be stored</source>
        <translation>Impossible d&apos;enregistrer les données reçues de Velmora</translation>
    </message>
    <message numerus="yes">
        <source>Velmora push: %n event(s) failed</source>
        <translation>
            <numerusform>Envoi vers Velmora : échec de %n événement</numerusform>
            <numerusform>Envoi vers Velmora : échec de %n événements</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ViewArea</name>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days</source>
        <translation>Durée de la vue par jours — Ctrl+Maj+1..5 pour 3 / 5 / 7 / 10 / 14 jours</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>Today · %1</source>
        <translation>Aujourd’hui · %1</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 j</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Tous les calendriers</translation>
    </message>
    <message>
        <source>Add Calendar Group…</source>
        <translation>Ajouter un groupe de calendriers…</translation>
    </message>
    <message>
        <source>Edit Current Group…</source>
        <translation>Modifier le groupe actuel…</translation>
    </message>
    <message>
        <source>Delete Current Group</source>
        <translation>Supprimer le groupe actuel</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>Supprimer le groupe ?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>Supprimer « %1 » ? Vous pourrez le recréer plus tard.</translation>
    </message>
    <message>
        <source>Could not delete the group.</source>
        <translation>Impossible de supprimer le groupe.</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Sans nom)</translation>
    </message>
</context>
<context>
    <name>ViewFormDialog</name>
    <message>
        <source>Edit Calendar Group</source>
        <translation>Modifier le groupe de calendriers</translation>
    </message>
    <message>
        <source>Add Calendar Group</source>
        <translation>Ajouter un groupe de calendriers</translation>
    </message>
    <message>
        <source>Calendar Groups are saved sets of calendars you switch between. Pick which calendars belong to this group, leave the list empty to include every visible calendar.</source>
        <translation>Les groupes de calendriers sont des ensembles enregistrés de calendriers entre lesquels vous basculez. Choisissez les calendriers de ce groupe ; laissez la liste vide pour inclure tous les calendriers visibles.</translation>
    </message>
    <message>
        <source>e.g. Work, Personal, Travel</source>
        <translation>p. ex. Travail, Personnel, Voyages</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nom :</translation>
    </message>
    <message>
        <source>&amp;Accent:</source>
        <translation>&amp;Couleur d’accent :</translation>
    </message>
    <message>
        <source>Calendars:</source>
        <translation>Calendriers :</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Créer le groupe</translation>
    </message>
    <message>
        <source>“All Calendars” always covers every visible calendar — its membership can&apos;t be edited. Toggle individual calendars from their own menus instead.</source>
        <translation>« Tous les calendriers » couvre toujours tous les calendriers visibles — ses membres ne peuvent pas être modifiés. Affichez ou masquez chaque calendrier depuis son propre menu.</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>Nom requis</translation>
    </message>
    <message>
        <source>Please enter a name for the group.</source>
        <translation>Saisissez un nom pour le groupe.</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>Could not save the group.</source>
        <translation>Impossible d’enregistrer le groupe.</translation>
    </message>
    <message>
        <source>Pick a group accent color</source>
        <translation>Choisir la couleur d’accent du groupe</translation>
    </message>
    <message>
        <source>(no accent)</source>
        <translation>(aucune couleur)</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>Le géocodage a renvoyé HTTP %1</translation>
    </message>
    <message>
        <source>Geocoding sent a reply larger than %1 MB.</source>
        <translation>Le géocodage a envoyé une réponse de plus de %1 Mo.</translation>
    </message>
    <message numerus="yes">
        <source>Geocoding did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>Le géocodage n&apos;a pas terminé sa réponse en %n seconde.</numerusform>
            <numerusform>Le géocodage n&apos;a pas terminé sa réponse en %n secondes.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Weather::Service</name>
    <message>
        <source>Open-Meteo returned HTTP %1</source>
        <translation>Open-Meteo a renvoyé HTTP %1</translation>
    </message>
    <message>
        <source>Open-Meteo returned an unreadable forecast.</source>
        <translation>Open-Meteo a renvoyé des prévisions illisibles.</translation>
    </message>
    <message>
        <source>Open-Meteo sent a forecast larger than %1 MB.</source>
        <translation>Open-Meteo a envoyé des prévisions de plus de %1 Mo.</translation>
    </message>
    <message numerus="yes">
        <source>Open-Meteo did not finish its forecast within %n seconds.</source>
        <translation>
            <numerusform>Open-Meteo n&apos;a pas terminé ses prévisions en %n seconde.</numerusform>
            <numerusform>Open-Meteo n&apos;a pas terminé ses prévisions en %n secondes.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeatherSettingsDialog</name>
    <message>
        <source>Weather</source>
        <translation>Météo</translation>
    </message>
    <message>
        <source>Show weather alongside your calendar. Forecast comes from Open-Meteo (free, no signup). Search for a city below to set the location.</source>
        <translation>Affiche la météo à côté de votre calendrier. Les prévisions viennent d’Open-Meteo (gratuit, sans inscription). Recherchez une ville ci-dessous pour définir le lieu.</translation>
    </message>
    <message>
        <source>Enable weather</source>
        <translation>Activer la météo</translation>
    </message>
    <message>
        <source>City name or postal code</source>
        <translation>Ville ou code postal</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>&amp;City:</source>
        <translation>&amp;Ville :</translation>
    </message>
    <message>
        <source>No location set.</source>
        <translation>Aucun lieu défini.</translation>
    </message>
    <message>
        <source>Current location: %1</source>
        <translation>Lieu actuel : %1</translation>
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
        <translation>&amp;Unités :</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Recherche…</translation>
    </message>
    <message>
        <source>No matches found.</source>
        <translation>Aucun résultat.</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>Échec de la recherche : %1</translation>
    </message>
    <message>
        <source>Could not save the weather settings: %1</source>
        <translation>Impossible d’enregistrer les paramètres météo : %1</translation>
    </message>
</context>
<context>
    <name>Webcal</name>
    <message>
        <source>Calendar Subscriptions</source>
        <translation>Abonnements aux calendriers</translation>
    </message>
</context>
<context>
    <name>Webcal::SyncClient</name>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>URL d’abonnement non valide : %1</translation>
    </message>
    <message>
        <source>Subscription is larger than %1 MB and was not loaded.</source>
        <translation>L’abonnement dépasse %1 Mo et n’a pas été chargé.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not answer within %n seconds.</source>
        <translation>
            <numerusform>Échec de la récupération de l’abonnement : le serveur n’a pas répondu en %n seconde.</numerusform>
            <numerusform>Échec de la récupération de l’abonnement : le serveur n’a pas répondu en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription fetch failed (%1): %2</source>
        <translation>Échec de la récupération de l’abonnement (%1) : %2</translation>
    </message>
    <message>
        <source>Subscription fetch failed: HTTP %1</source>
        <translation>Échec de la récupération de l’abonnement : HTTP %1</translation>
    </message>
    <message>
        <source>Subscription returned an empty body</source>
        <translation>L’abonnement a renvoyé une réponse vide</translation>
    </message>
    <message>
        <source>Subscription did not return calendar data.</source>
        <translation>L’abonnement n’a pas renvoyé de données de calendrier.</translation>
    </message>
    <message>
        <source>Subscription could not be saved to the calendar database.</source>
        <translation>L’abonnement n’a pas pu être enregistré dans la base de données du calendrier.</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not finish within %n seconds.</source>
        <translation>
            <numerusform>Échec de la récupération de l&apos;abonnement : le serveur n&apos;a pas terminé en %n seconde.</numerusform>
            <numerusform>Échec de la récupération de l&apos;abonnement : le serveur n&apos;a pas terminé en %n secondes.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WebcalSubscriptionDialog</name>
    <message>
        <source>Add Subscription</source>
        <translation>Ajouter un abonnement</translation>
    </message>
    <message>
        <source>Subscribe to a public ICS feed (holidays, sports schedules, shared calendars). Updates pull on every sync; the calendar is read-only.</source>
        <translation>Abonnez-vous à un flux ICS public (jours fériés, calendriers sportifs, calendriers partagés). Il est mis à jour à chaque synchronisation ; le calendrier est en lecture seule.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Optional, derived from URL when blank</source>
        <translation>Facultatif ; déduit de l’URL s’il est vide</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Calendar Color</source>
        <translation>Couleur du calendrier</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>S’abonner</translation>
    </message>
    <message>
        <source>URL required</source>
        <translation>URL requise</translation>
    </message>
    <message>
        <source>Enter a feed URL to subscribe.</source>
        <translation>Saisissez l’URL d’un flux pour vous abonner.</translation>
    </message>
    <message>
        <source>Invalid URL</source>
        <translation>URL non valide</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse &quot;%1&quot;. Provide a full URL (https://, http://, or webcal://).</source>
        <translation>Impossible d’analyser « %1 ». Indiquez une URL complète (https://, http:// ou webcal://).</translation>
    </message>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>URL d’abonnement non valide : %1</translation>
    </message>
    <message>
        <source>New Subscription</source>
        <translation>Nouvel abonnement</translation>
    </message>
    <message>
        <source>Couldn&apos;t save</source>
        <translation>Enregistrement impossible</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the subscription calendar.</source>
        <translation>Impossible de créer le calendrier de l’abonnement.</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>Déjà abonné</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>Vous êtes déjà abonné à « %1 ».</translation>
    </message>
    <message>
        <source>Reading the feed…</source>
        <translation>Lecture du flux…</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>Abonnement impossible</translation>
    </message>
</context>
<context>
    <name>WelcomeDialog</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>Welcome to Velmora Calendar</source>
        <translation>Bienvenue dans Velmora Calendar</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Commencer</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Ajouter un compte…</translation>
    </message>
    <message>
        <source>We&apos;ve set up a Personal calendar so you can start adding events right away. Everything you create stays on this device unless you choose to sync it.

When you&apos;re ready, open Calendar Accounts to connect a CalDAV server (such as Nextcloud, Radicale or iCloud), subscribe to a calendar feed or public holidays, or add another local calendar.</source>
        <translation>Nous avons créé un calendrier personnel pour que vous puissiez ajouter des événements tout de suite. Tout ce que vous créez reste sur cet appareil, sauf si vous choisissez de le synchroniser.

Quand vous le souhaitez, ouvrez Comptes de calendrier pour connecter un serveur CalDAV (comme Nextcloud, Radicale ou iCloud), vous abonner à un flux de calendrier ou aux jours fériés, ou ajouter un autre calendrier local.</translation>
    </message>
</context>
<context>
    <name>WinTrayPopover</name>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Add event — e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>Ajouter un événement — p. ex. «&#xa0;lunch Thursday 1pm&#xa0;»</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>Ouvrir le calendrier</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Synchroniser maintenant</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(Sans nom)</translation>
    </message>
    <message>
        <source>No calendars yet</source>
        <translation>Aucun calendrier pour l’instant</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>No upcoming events</source>
        <translation>Aucun événement à venir</translation>
    </message>
    <message>
        <source>Nothing scheduled in the next 24 hours.</source>
        <translation>Rien de prévu dans les prochaines 24 heures.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>  No more events today</source>
        <translation>  Plus d’événements aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>  Nothing scheduled</source>
        <translation>  Rien de prévu</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>Toute la journée</translation>
    </message>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>dans %1 min</translation>
    </message>
    <message>
        <source>in %1h %2m</source>
        <translation>dans %1 h %2 min</translation>
    </message>
    <message>
        <source>in %1h</source>
        <translation>dans %1 h</translation>
    </message>
    <message>
        <source>Today, all day</source>
        <translation>Aujourd’hui, toute la journée</translation>
    </message>
    <message>
        <source>Tomorrow, all day</source>
        <translation>Demain, toute la journée</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>Tous les calendriers</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New Event…</source>
        <translation>&amp;Nouvel événement…</translation>
    </message>
    <message>
        <source>&amp;Sync Now</source>
        <translation>&amp;Synchroniser maintenant</translation>
    </message>
    <message>
        <source>Force F&amp;ull Sync…</source>
        <translation>Forcer une synchronisation &amp;complète…</translation>
    </message>
    <message>
        <source>Re-pull every event from every account, ignoring sync tokens</source>
        <translation>Récupère à nouveau tous les événements de tous les comptes, sans jetons de synchronisation</translation>
    </message>
    <message>
        <source>&amp;Import ICS File…</source>
        <translation>&amp;Importer un fichier ICS…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Préférences…</translation>
    </message>
    <message>
        <source>Toggle &amp;Sidebar</source>
        <translation>Afficher/masquer la barre &amp;latérale</translation>
    </message>
    <message>
        <source>&amp;Compact Density</source>
        <translation>Densité &amp;compacte</translation>
    </message>
    <message>
        <source>Toggle &amp;Tasks Pane</source>
        <translation>Afficher/masquer le volet des &amp;tâches</translation>
    </message>
    <message>
        <source>Toggle &amp;Reminders Pane</source>
        <translation>Afficher/masquer le volet des &amp;rappels</translation>
    </message>
    <message>
        <source>Load Sample &amp;Data</source>
        <translation>Charger des &amp;données d&apos;exemple</translation>
    </message>
    <message>
        <source>&amp;Clear Sample Data</source>
        <translation>&amp;Effacer les données d&apos;exemple</translation>
    </message>
    <message>
        <source>Send Test &amp;Notification</source>
        <translation>Envoyer une &amp;notification de test</translation>
    </message>
    <message>
        <source>Fire a sample reminder toast to verify your desktop notification setup.</source>
        <translation>Déclenche un rappel d&apos;exemple pour vérifier la configuration des notifications du bureau.</translation>
    </message>
    <message>
        <source>&amp;What&apos;s New</source>
        <translation>&amp;Nouveautés</translation>
    </message>
    <message>
        <source>Send &amp;Feedback…</source>
        <translation>Envoyer des &amp;commentaires…</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>Rechercher des &amp;mises à jour…</translation>
    </message>
    <message>
        <source>&amp;About Velmora Calendar</source>
        <translation>À &amp;propos de Velmora Calendar</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>Afficher le calendrier</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>Aller à aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Next Calendar Group</source>
        <translation>Groupe de calendriers suivant</translation>
    </message>
    <message>
        <source>Previous Calendar Group</source>
        <translation>Groupe de calendriers précédent</translation>
    </message>
    <message>
        <source>Calendar Group %1</source>
        <translation>Groupe de calendriers %1</translation>
    </message>
    <message>
        <source>Show &amp;Empty Days in Agenda</source>
        <translation>Afficher les &amp;jours vides dans l’agenda</translation>
    </message>
    <message>
        <source>Command Palette</source>
        <translation>Palette de commandes</translation>
    </message>
    <message>
        <source>Detached &amp;Agenda Window</source>
        <translation>Fenêtre d’&amp;agenda séparée</translation>
    </message>
    <message>
        <source>Detached &amp;Tasks Window</source>
        <translation>Fenêtre des &amp;tâches séparée</translation>
    </message>
    <message>
        <source>Detached &amp;Reminders Window</source>
        <translation>Fenêtre des &amp;rappels séparée</translation>
    </message>
    <message>
        <source>Calendar &amp;Accounts…</source>
        <translation>&amp;Comptes de calendrier…</translation>
    </message>
    <message>
        <source>&amp;Weather…</source>
        <translation>&amp;Météo…</translation>
    </message>
    <message>
        <source>Velmora &amp;Account…</source>
        <translation>&amp;Compte Velmora…</translation>
    </message>
    <message>
        <source>Sign &amp;Out</source>
        <translation>Se &amp;déconnecter</translation>
    </message>
    <message>
        <source>Add &amp;Filter…</source>
        <translation>Ajouter un &amp;filtre…</translation>
    </message>
    <message>
        <source>Add Calendar &amp;Group…</source>
        <translation>Ajouter un &amp;groupe de calendriers…</translation>
    </message>
    <message>
        <source>Manage Calendar Gr&amp;oups…</source>
        <translation>Gérer les gr&amp;oupes de calendriers…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>Gérer les filtres…</translation>
    </message>
    <message>
        <source>&amp;Find Events…</source>
        <translation>&amp;Rechercher des événements…</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Previous Week</source>
        <translation>Semaine précédente</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Semaine suivante</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Mois suivant</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>Mois précédent</translation>
    </message>
    <message>
        <source>Day View</source>
        <translation>Vue jour</translation>
    </message>
    <message>
        <source>Days View</source>
        <translation>Vue jours</translation>
    </message>
    <message>
        <source>Week View</source>
        <translation>Vue semaine</translation>
    </message>
    <message>
        <source>Grid View</source>
        <translation>Vue grille</translation>
    </message>
    <message>
        <source>Month View</source>
        <translation>Vue mois</translation>
    </message>
    <message>
        <source>Year View</source>
        <translation>Vue année</translation>
    </message>
    <message numerus="yes">
        <source>Days View, %n Day(s)</source>
        <translation>
            <numerusform>Vue jours, %n jour</numerusform>
            <numerusform>Vue jours, %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Raccourcis clavier</translation>
    </message>
    <message>
        <source>&amp;Export Agenda PDF…</source>
        <translation>&amp;Exporter l&apos;agenda en PDF…</translation>
    </message>
    <message>
        <source>&amp;Invitations… (%1)</source>
        <translation>&amp;Invitations… (%1)</translation>
    </message>
    <message>
        <source>New &amp;Task…</source>
        <translation>Nouvelle &amp;tâche…</translation>
    </message>
    <message>
        <source>Quick &amp;Add…</source>
        <translation>&amp;Ajout rapide…</translation>
    </message>
    <message>
        <source>Type an event in plain English (&quot;lunch Thursday 1pm&quot;)</source>
        <translation>Saisissez un événement en anglais simple («&#xa0;lunch Thursday 1pm&#xa0;»)</translation>
    </message>
    <message>
        <source>Manage Te&amp;mplates…</source>
        <translation>Gérer les &amp;modèles…</translation>
    </message>
    <message>
        <source>&amp;Invitations…</source>
        <translation>&amp;Invitations…</translation>
    </message>
</context>
</TS>
