<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AccountFormDialog</name>
    <message>
        <source>Zoho Calendar</source>
        <translation>Zoho カレンダー</translation>
    </message>
    <message>
        <source>Use your Zoho password, or an app-specific password if 2FA is enabled. Generate one at Zoho Account &gt; Security &gt; App Passwords.</source>
        <translation>Zoho のパスワード、または 2 段階認証が有効な場合はアプリ専用パスワードを使用してください。Zoho Account &gt; Security &gt; App Passwords で作成できます。</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>iCloud</translation>
    </message>
    <message>
        <source>iCloud requires an app-specific password. Generate one at %1 &gt; Sign-In and Security &gt; App-Specific Passwords.</source>
        <translation>iCloud ではアプリ用パスワードが必要です。%1 &gt; サインインとセキュリティ &gt; アプリ用パスワード で作成してください。</translation>
    </message>
    <message>
        <source>CalDAV</source>
        <translation>CalDAV</translation>
    </message>
    <message>
        <source>Google Calendar</source>
        <translation>Google カレンダー</translation>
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
        <translation>Webcal 購読</translation>
    </message>
    <message>
        <source>Manual only</source>
        <translation>手動のみ</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>5 分ごと</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>15 分ごと</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>30 分ごと</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>1 時間ごと</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>4 時間ごと</translation>
    </message>
    <message>
        <source>Once a day</source>
        <translation>1 日 1 回</translation>
    </message>
    <message numerus="yes">
        <source>Every %n minute(s)</source>
        <translation>
            <numerusform>%n 分ごと</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>アカウントを編集</translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation>プロバイダー:</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>アカウント名</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>サーバー URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>(unchanged, type to replace)</source>
        <translation>(変更なし。置き換えるには入力)</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>App password</source>
        <translation>アプリ用パスワード</translation>
    </message>
    <message>
        <source>Allow unencrypted connection (http)</source>
        <translation>暗号化されていない接続 (http) を許可</translation>
    </message>
    <message>
        <source>This server does not use encryption. Untick to refuse sending your password over plain http.</source>
        <translation>このサーバーは暗号化を使用していません。チェックを外すと、パスワードを暗号化されていない http で送信しなくなります。</translation>
    </message>
    <message>
        <source>Sync interval</source>
        <translation>同期間隔</translation>
    </message>
    <message>
        <source>The password is stored in your platform&apos;s secure credential store, not in the app&apos;s database.</source>
        <translation>パスワードはアプリのデータベースではなく、システムの安全な資格情報ストアに保存されます。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Missing field</source>
        <translation>未入力の項目</translation>
    </message>
    <message>
        <source>Account name is required.</source>
        <translation>アカウント名は必須です。</translation>
    </message>
    <message>
        <source>Server URL and username are required.</source>
        <translation>サーバー URL とユーザー名は必須です。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>アカウントを保存できませんでした。</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>パスワードは保存されていません</translation>
    </message>
    <message>
        <source>(reading the system keyring…)</source>
        <translation>（システムのキーリングを読み込み中…）</translation>
    </message>
    <message>
        <source>(the system keyring is locked; type to replace)</source>
        <translation>（システムのキーリングがロックされています。置き換えるには入力してください）</translation>
    </message>
    <message>
        <source>(the system keyring did not answer; type to replace)</source>
        <translation>（システムのキーリングが応答しませんでした。置き換えるには入力してください）</translation>
    </message>
    <message>
        <source>(no system keyring is available to keep it)</source>
        <translation>（保存できるシステムのキーリングがありません）</translation>
    </message>
    <message>
        <source>Invalid server URL</source>
        <translation>無効なサーバー URL</translation>
    </message>
    <message>
        <source>Enter the server&apos;s address with its host name, such as https://dav.example.com/dav/.</source>
        <translation>サーバーのアドレスをホスト名付きで入力してください（例: https://dav.example.com/dav/）。</translation>
    </message>
    <message>
        <source>Account removed</source>
        <translation>アカウントは削除されました</translation>
    </message>
    <message>
        <source>This account was removed while the form was open. Nothing was saved.</source>
        <translation>フォームを開いている間にこのアカウントは削除されました。何も保存されていません。</translation>
    </message>
    <message>
        <source>Some calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>このアカウントの一部のカレンダーは、入力したサーバーではなく %1 にあります。パスワードはそちらにも送信されます。続行しますか？</translation>
    </message>
    <message>
        <source>Nothing was sent to %1.</source>
        <translation>%1 には何も送信されませんでした。</translation>
    </message>
    <message>
        <source>%1 The account was not changed.</source>
        <translation>%1 アカウントは変更されていません。</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>server URL</source>
        <translation>サーバー URL</translation>
    </message>
    <message>
        <source>username</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>calendar home</source>
        <translation>カレンダーのホーム</translation>
    </message>
    <message>
        <source>principal address</source>
        <translation>プリンシパルのアドレス</translation>
    </message>
    <message>
        <source>sync interval</source>
        <translation>同期間隔</translation>
    </message>
    <message>
        <source>color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>sync setting</source>
        <translation>同期の設定</translation>
    </message>
    <message>
        <source>state</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>trusted certificate</source>
        <translation>信頼済みの証明書</translation>
    </message>
    <message>
        <source>password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>他の場所で変更されました</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>このフォームを開いている間に、このアカウントの%1が他の場所（同期または別のデバイス）で変更されました。変更内容で上書きして保存しますか？</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows what was changed elsewhere.</source>
        <translation>何も保存されませんでした。フォームには他の場所で変更された内容が表示されています。</translation>
    </message>
    <message>
        <source>While this form was open, this account&apos;s username or stored password changed elsewhere, so the stored password is not sent to the new server. Type the password for the new server to save. The account was not changed.</source>
        <translation>このフォームを開いている間に、このアカウントのユーザー名または保存済みパスワードが他の場所で変更されたため、保存済みパスワードは新しいサーバーに送信されません。保存するには新しいサーバーのパスワードを入力してください。アカウントは変更されていません。</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this account changed elsewhere (by a sync or another device). The password you typed is for %2 on %3, as this form shows. Save that address with your password? No keeps the address changed elsewhere and does not store your password.</source>
        <translation>このフォームを開いている間に、このアカウントの%1が他の場所（同期または別のデバイス）で変更されました。入力したパスワードは、このフォームに表示されている %3 の %2 のものです。このアドレスをパスワードと一緒に保存しますか？「いいえ」を選ぶと、他の場所で変更されたアドレスのままになり、パスワードは保存されません。</translation>
    </message>
</context>
<context>
    <name>AccountState</name>
    <message>
        <source>Password missing</source>
        <translation>パスワードがありません</translation>
    </message>
    <message>
        <source>Sign in required</source>
        <translation>サインインが必要です</translation>
    </message>
    <message>
        <source>Confirm connection</source>
        <translation>接続の確認</translation>
    </message>
    <message>
        <source>Removed on another device</source>
        <translation>別のデバイスで削除済み</translation>
    </message>
</context>
<context>
    <name>AgendaEventRow</name>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
    <message>
        <source>until</source>
        <comment>above the end time of an event that began the day before</comment>
        <translation>まで</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>on one line: &quot;until&quot; (%1) and the end time (%2) of an event that began the day before</comment>
        <translation>%2%1</translation>
    </message>
</context>
<context>
    <name>AgendaListWidget</name>
    <message>
        <source>No upcoming events</source>
        <translation>今後の予定はありません</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>明日</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>フィルター「%1」を編集…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>予定からフィルターを作成…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>未完了にする</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>完了にする</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>タスクを削除しますか？</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>「%1」を削除しますか？元に戻すことはできません。</translation>
    </message>
</context>
<context>
    <name>AgendaTaskRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>期限切れ</translation>
    </message>
</context>
<context>
    <name>AllDayStrip</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>他 %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>終日</translation>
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
        <translation>データベース エラー</translation>
    </message>
    <message>
        <source>Failed to initialize the database.

Data directory: %1

Please check file permissions and try again.</source>
        <translation>データベースを初期化できませんでした。

データ フォルダー: %1

ファイルのアクセス許可を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The calendar could not open its database.</source>
        <translation>カレンダーがデータベースを開けませんでした。</translation>
    </message>
    <message>
        <source>The file calendar.db in %1 is not a calendar database.

Move it away, or point CALENDAR_DATA_DIR at another folder, and start again.</source>
        <translation>%1 の calendar.db はカレンダーのデータベースではありません。

別の場所へ移動するか、CALENDAR_DATA_DIR で別のフォルダーを指定してから、もう一度起動してください。</translation>
    </message>
    <message>
        <source>The calendar database in %1 is damaged.

Restore calendar.db from a backup, or move it away to start with an empty calendar.</source>
        <translation>%1 のカレンダーデータベースは破損しています。

バックアップから calendar.db を復元するか、別の場所へ移動して空のカレンダーで始めてください。</translation>
    </message>
    <message>
        <source>The calendar database in %1 is locked by another program.

Close the other program and start again.</source>
        <translation>%1 のカレンダーデータベースは別のプログラムによってロックされています。

そのプログラムを終了してから、もう一度起動してください。</translation>
    </message>
    <message>
        <source>The calendar database in %1 was written by a newer version of Velmora Calendar.

Install the newer version to open it.</source>
        <translation>%1 のカレンダーデータベースは新しいバージョンの Velmora Calendar で書き込まれています。

開くには新しいバージョンをインストールしてください。</translation>
    </message>
    <message>
        <source>The calendar database in %1 is read-only, so nothing you enter could be saved.

Make the folder and calendar.db writable for your user and start again.</source>
        <translation>%1 のカレンダーデータベースは読み取り専用のため、入力した内容を保存できません。

フォルダーと calendar.db をあなたのユーザーで書き込めるようにしてから、もう一度起動してください。</translation>
    </message>
    <message>
        <source>The data folder %1 does not exist and could not be created.

Check CALENDAR_DATA_DIR and the rights on the folders above it.</source>
        <translation>データフォルダー %1 が存在せず、作成もできませんでした。

CALENDAR_DATA_DIR と上位フォルダーの権限を確認してください。</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and none is set (DISPLAY, WAYLAND_DISPLAY).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>カレンダーのウィンドウを表示するディスプレイがありません（DISPLAY、WAYLAND_DISPLAY が未設定です）。
デスクトップセッションから起動するか、DISPLAY を実行中の X サーバー（たとえば Xvfb で起動したもの）に設定してください。</translation>
    </message>
    <message>
        <source>The calendar needs a display for its window, and the display %1 could not be reached (no X server answers there, or it does not let this user in).
Start it from a desktop session, or set DISPLAY to a running X server, for example one started with Xvfb.</source>
        <translation>カレンダーのウィンドウにはディスプレイが必要ですが、ディスプレイ %1 に接続できませんでした（X サーバーが応答しないか、このユーザーの接続を許可していません）。
デスクトップ セッションから起動するか、DISPLAY を実行中の X サーバー（Xvfb で起動したものなど）に設定してください。</translation>
    </message>
</context>
<context>
    <name>CalDavAccess</name>
    <message>
        <source>Certificate refused: the server&apos;s certificate was not trusted, so nothing was sent to it.</source>
        <translation>証明書を拒否しました: サーバーの証明書が信頼されなかったため、何も送信していません。</translation>
    </message>
    <message>
        <source>The password could not be stored: no system keyring (Secret Service) is available. Set one up, or start it, and save again.</source>
        <translation>パスワードを保存できませんでした: システムのキーリング（Secret Service）が利用できません。キーリングを設定または起動してから、もう一度保存してください。</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring did not answer. Save again once it answers.</source>
        <translation>パスワードを保存できませんでした: システムのキーリングが応答しませんでした。応答するようになったら、もう一度保存してください。</translation>
    </message>
    <message>
        <source>The password could not be stored: the system keyring refused it (it may be locked). Unlock it and save again.</source>
        <translation>パスワードを保存できませんでした: システムのキーリングに拒否されました（ロックされている可能性があります）。ロックを解除して、もう一度保存してください。</translation>
    </message>
    <message>
        <source>The account no longer exists.</source>
        <translation>アカウントはもう存在しません。</translation>
    </message>
    <message>
        <source>The account changed while its password was read, so nothing was sent to the server. Try again.</source>
        <translation>パスワードの読み込み中にアカウントが変更されたため、サーバーには何も送信されませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring did not answer. Try again once it answers.</source>
        <translation>パスワードを読み込めませんでした: システムのキーリングが応答しませんでした。応答するようになったらもう一度お試しください。</translation>
    </message>
    <message>
        <source>The password could not be read: the system keyring is locked. Unlock it and try again.</source>
        <translation>パスワードを読み込めませんでした: システムのキーリングがロックされています。ロックを解除してもう一度お試しください。</translation>
    </message>
    <message>
        <source>The password could not be read: no system keyring (Secret Service) is available. Set one up, or start it, and enter the password again.</source>
        <translation>パスワードを読み込めませんでした: システムのキーリング（Secret Service）がありません。キーリングを設定または起動してから、パスワードをもう一度入力してください。</translation>
    </message>
</context>
<context>
    <name>CalDavCertificateDialog</name>
    <message>
        <source>Untrusted certificate</source>
        <translation>信頼されていない証明書</translation>
    </message>
    <message>
        <source>Trust this certificate?</source>
        <translation>この証明書を信頼しますか?</translation>
    </message>
    <message>
        <source>%1:%2 presented a TLS certificate that doesn&apos;t chain to a trusted root. Review it before trusting it, anyone with this fingerprint can impersonate the server.</source>
        <translation>%1:%2 が提示した TLS 証明書は、信頼されたルートにつながっていません。信頼する前に確認してください。このフィンガープリントを持つ者は誰でもサーバーになりすますことができます。</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(不明)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>サブジェクト</translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation>発行者</translation>
    </message>
    <message>
        <source>Valid from</source>
        <translation>有効期間の開始</translation>
    </message>
    <message>
        <source>Valid until</source>
        <translation>有効期限</translation>
    </message>
    <message>
        <source>Name matches host</source>
        <translation>名前とホストの一致</translation>
    </message>
    <message>
        <source>No, issued for another name</source>
        <translation>いいえ、別の名前に発行されています</translation>
    </message>
    <message>
        <source>Yes, issued for %1</source>
        <translation>はい、%1 に発行されています</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Only trust this certificate if you control the server and recognize the fingerprint. Trusting a malicious certificate gives attackers full access to your calendar data.</source>
        <translation>サーバーを自分で管理していて、フィンガープリントに見覚えがある場合にのみ信頼してください。悪意のある証明書を信頼すると、攻撃者がカレンダーのデータにすべてアクセスできるようになります。</translation>
    </message>
    <message>
        <source>Trust certificate</source>
        <translation>証明書を信頼</translation>
    </message>
</context>
<context>
    <name>CalDavClient</name>
    <message>
        <source>Only http:// and https:// addresses can be used.</source>
        <translation>http:// または https:// のアドレスのみ使用できます。</translation>
    </message>
    <message>
        <source>Plain http:// would send your password unencrypted. Use an https:// address.</source>
        <translation>暗号化されていない http:// ではパスワードが平文で送信されます。https:// のアドレスを使用してください。</translation>
    </message>
    <message>
        <source>The server&apos;s reply is larger than %1 MB.</source>
        <translation>サーバーの応答が %1 MB を超えています。</translation>
    </message>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>サーバーが %n 秒以内に応答しませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>The server sent an unusable ETag.</source>
        <translation>サーバーが使用できない ETag を送信しました。</translation>
    </message>
    <message numerus="yes">
        <source>The server did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>サーバーが %n 秒以内に応答を完了しませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be decompressed.</source>
        <translation>サーバーの応答を展開できませんでした。</translation>
    </message>
    <message>
        <source>Nothing was sent to %1: the account&apos;s password goes only to its own server.</source>
        <translation>%1 には何も送信されませんでした。アカウントのパスワードはそのアカウント自身のサーバーにのみ送信されます。</translation>
    </message>
</context>
<context>
    <name>CalDavConnectionDialog</name>
    <message>
        <source>Add CalDAV Server</source>
        <translation>CalDAV サーバーを追加</translation>
    </message>
    <message>
        <source>Connect to a CalDAV server (Radicale, Baikal, Nextcloud, iCloud, Fastmail, Zoho, ...). Enter the server URL or your account URL, discovery will find your calendars from there.</source>
        <translation>CalDAV サーバー（Radicale、Baikal、Nextcloud、iCloud、Fastmail、Zoho など）に接続します。サーバーまたはアカウントの URL を入力すると、そこからカレンダーを検出します。</translation>
    </message>
    <message>
        <source>Your username or email</source>
        <translation>ユーザー名またはメールアドレス</translation>
    </message>
    <message>
        <source>e.g. Work Nextcloud</source>
        <translation>例: 仕事の Nextcloud</translation>
    </message>
    <message>
        <source>&amp;Server URL:</source>
        <translation>サーバー URL(&amp;S):</translation>
    </message>
    <message>
        <source>&amp;Username:</source>
        <translation>ユーザー名(&amp;U):</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>パスワード(&amp;P):</translation>
    </message>
    <message>
        <source>&amp;Account name:</source>
        <translation>アカウント名(&amp;A):</translation>
    </message>
    <message>
        <source>Discover Calendars</source>
        <translation>カレンダーを検出</translation>
    </message>
    <message>
        <source>Add Calendars</source>
        <translation>カレンダーを追加</translation>
    </message>
    <message>
        <source>Enter the server URL and your username first.</source>
        <translation>先にサーバー URL とユーザー名を入力してください。</translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation>暗号化されていない接続</translation>
    </message>
    <message>
        <source>This server does not use encryption. Your password and calendar data would travel over the network readable by anyone on the way. Connect anyway?</source>
        <translation>このサーバーは暗号化を使用していません。パスワードとカレンダーのデータは、経路上の誰でも読める状態でネットワークを流れます。それでも接続しますか?</translation>
    </message>
    <message>
        <source>Connection cancelled. Use an https:// address.</source>
        <translation>接続を取り消しました。https:// のアドレスを使用してください。</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>接続中…</translation>
    </message>
    <message numerus="yes">
        <source>Found %n calendar(s). Pick which to add.</source>
        <translation>
            <numerusform>%n 件のカレンダーが見つかりました。追加するものを選んでください。</numerusform>
        </translation>
    </message>
    <message>
        <source>Certificate trusted. Retrying…</source>
        <translation>証明書を信頼しました。再試行中…</translation>
    </message>
    <message>
        <source>Connection cancelled, certificate not trusted.</source>
        <translation>証明書が信頼されなかったため、接続を取り消しました。</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>取り消しました。</translation>
    </message>
    <message>
        <source>Discover first</source>
        <translation>先に検出してください</translation>
    </message>
    <message>
        <source>Click &quot;Discover Calendars&quot; before saving.</source>
        <translation>保存する前に「カレンダーを検出」をクリックしてください。</translation>
    </message>
    <message>
        <source>Pick at least one</source>
        <translation>少なくとも 1 つ選択してください</translation>
    </message>
    <message>
        <source>Select one or more calendars to add.</source>
        <translation>追加するカレンダーを 1 つ以上選択してください。</translation>
    </message>
    <message>
        <source>Already added</source>
        <translation>追加済み</translation>
    </message>
    <message>
        <source>This server is already added as &quot;%1&quot;. Its calendars are already available — no need to add it again.</source>
        <translation>このサーバーは「%1」としてすでに追加されています。カレンダーはすでに利用できるので、再度追加する必要はありません。</translation>
    </message>
    <message>
        <source>CalDAV (%1)</source>
        <translation>CalDAV (%1)</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the account.</source>
        <translation>アカウントを保存できませんでした。</translation>
    </message>
    <message>
        <source>%1 (on %2)</source>
        <translation>%1（%2 上）</translation>
    </message>
    <message>
        <source>Calendars on another server</source>
        <translation>別のサーバーにあるカレンダー</translation>
    </message>
    <message>
        <source>Some of the chosen calendars are on %1, not on the server you entered. Your password will be sent there too. Add them?</source>
        <translation>選択したカレンダーの一部は、入力したサーバーではなく %1 にあります。パスワードはそちらにも送信されます。追加しますか？</translation>
    </message>
    <message>
        <source>The calendars of this account are on %1, not on the server you entered. Your password will be sent there too. Continue?</source>
        <translation>このアカウントのカレンダーは、入力したサーバーではなく %1 にあります。パスワードはそちらにも送信されます。続行しますか？</translation>
    </message>
    <message>
        <source>Storing the password…</source>
        <translation>パスワードを保存しています…</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>パスワードは保存されていません</translation>
    </message>
</context>
<context>
    <name>CalDavDiscovery</name>
    <message>
        <source>Enter a CalDAV URL starting with http:// or https://</source>
        <translation>http:// または https:// で始まる CalDAV の URL を入力してください</translation>
    </message>
    <message>
        <source>The server rejected the username or password.</source>
        <translation>サーバーがユーザー名またはパスワードを拒否しました。</translation>
    </message>
    <message>
        <source>Could not find a CalDAV account on that server. Check the URL.</source>
        <translation>そのサーバーで CalDAV アカウントが見つかりませんでした。URL を確認してください。</translation>
    </message>
    <message>
        <source>The server pointed to %1. Try that address instead.</source>
        <translation>サーバーは %1 を示しました。代わりにそのアドレスをお試しください。</translation>
    </message>
    <message>
        <source>Could not reach the server: %1</source>
        <translation>サーバーに接続できませんでした: %1</translation>
    </message>
    <message>
        <source>Lost connection during calendar-home-set discovery: %1</source>
        <translation>カレンダーホームセットの検出中に接続が切れました: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during home-set discovery.</source>
        <translation>ホームセットの検出中にサーバーが HTTP %1 を返しました。</translation>
    </message>
    <message>
        <source>Lost connection during calendar enumeration: %1</source>
        <translation>カレンダーの一覧取得中に接続が切れました: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during calendar enumeration.</source>
        <translation>カレンダーの一覧取得中にサーバーが HTTP %1 を返しました。</translation>
    </message>
    <message>
        <source>No calendars found at the discovered home set.</source>
        <translation>検出されたホームセットにカレンダーが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Your calendars are on another server, %1, which has not been confirmed for this account.</source>
        <translation>カレンダーは別のサーバー %1 にありますが、このアカウントでは確認されていません。</translation>
    </message>
</context>
<context>
    <name>CalDavSyncClient</name>
    <message>
        <source>Network error: %1</source>
        <translation>ネットワークエラー: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 during ctag check</source>
        <translation>ctag の確認中にサーバーが HTTP %1 を返しました</translation>
    </message>
    <message>
        <source>The server&apos;s reply could not be read.</source>
        <translation>サーバーの応答を読み取れませんでした。</translation>
    </message>
    <message>
        <source>Server returned HTTP %1</source>
        <translation>サーバーが HTTP %1 を返しました</translation>
    </message>
    <message>
        <source>The calendar could not be saved.</source>
        <translation>カレンダーを保存できませんでした。</translation>
    </message>
    <message>
        <source>Push error: %1</source>
        <translation>送信エラー: %1</translation>
    </message>
    <message>
        <source>Server returned HTTP %1 pushing &quot;%2&quot;</source>
        <translation>「%2」の送信中にサーバーが HTTP %1 を返しました</translation>
    </message>
    <message>
        <source>Network error during task pull: %1</source>
        <translation>タスクの取得中のネットワークエラー: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was moved to your local task list: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>「%1」をローカルのタスク一覧に移動しました。このカレンダーはタスクを受け付けません。このカレンダーのタスク対応をオフにしました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was rejected: this calendar does not accept tasks. Task support has been turned off for it.</source>
        <translation>「%1」は拒否されました。このカレンダーはタスクを受け付けません。このカレンダーのタスク対応をオフにしました。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not the one trusted for this account, so &quot;%1&quot; was not synced. Review the certificate in Calendar Accounts: choose &quot;Refresh calendars&quot; in the account&apos;s menu.</source>
        <translation>サーバーの証明書がこのアカウントで信頼されたものと異なるため、「%1」を同期しませんでした。カレンダーアカウントで証明書を確認してください: アカウントのメニューで「カレンダーを更新」を選びます。</translation>
    </message>
    <message>
        <source>1 change on the server was replaced by yours</source>
        <translation>サーバー上の変更 1 件があなたの変更で置き換えられました</translation>
    </message>
    <message>
        <source>%1 changes on the server were replaced by yours</source>
        <translation>サーバー上の変更 %1 件があなたの変更で置き換えられました</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the server could not be read; they were left as they were.</source>
        <translation>
            <numerusform>サーバー上の %n 件の予定を読み取れなかったため、そのままにしました。</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>「%1」はサーバー上で変更されたため、削除されませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>「%1」はサーバー上で削除されていましたが、あなたの変更で元に戻されました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: %2</source>
        <translation>「%1」は送信されませんでした: %2</translation>
    </message>
    <message>
        <source>The server&apos;s reply nests its elements more than %1 levels deep and was not read.</source>
        <translation>サーバーの応答は要素の入れ子が %1 階層を超えているため、読み込みませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not sent: it changed on the server again during the sync.</source>
        <translation>「%1」は送信されませんでした: 同期中にサーバー上で再び変更されました。</translation>
    </message>
    <message>
        <source>The server says &quot;%1&quot; moved to another host, %2. The move was not followed, so nothing was sent there.</source>
        <translation>サーバーによると「%1」は別のホスト %2 に移動しました。移動先には従わず、何も送信していません。</translation>
    </message>
</context>
<context>
    <name>CalendarChanges</name>
    <message>
        <source>Deleted &quot;%1&quot;</source>
        <translation>「%1」を削除しました</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>「%1」の長さを変更</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>「%1」を移動</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; was changed elsewhere since, so it stays as it is.</source>
        <translation>元に戻せませんでした: 「%1」はその後ほかの場所で変更されたため、そのままにしています。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a read-only calendar: its events can&apos;t be changed or deleted here.</source>
        <translation>「%1」は読み取り専用のカレンダーです。ここではその予定を変更または削除できません。</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: the calendar of &quot;%1&quot; was removed, so it stays as it is.</source>
        <translation>元に戻せません: &quot;%1&quot; のカレンダーが削除されたため、そのままになります。</translation>
    </message>
    <message>
        <source>Couldn&apos;t undo: &quot;%1&quot; could not be stored, so it stays as it is.</source>
        <translation>元に戻せません: &quot;%1&quot; を保存できなかったため、そのままになります。</translation>
    </message>
</context>
<context>
    <name>CalendarCheckList</name>
    <message>
        <source>%1 (hidden)</source>
        <translation>%1（非表示）</translation>
    </message>
</context>
<context>
    <name>CalendarFormDialog</name>
    <message>
        <source>Add Calendar</source>
        <translation>カレンダーを追加</translation>
    </message>
    <message>
        <source>Add Calendar to %1</source>
        <translation>%1 にカレンダーを追加</translation>
    </message>
    <message>
        <source>Edit Calendar</source>
        <translation>カレンダーを編集</translation>
    </message>
    <message>
        <source>Create a calendar stored on this device.</source>
        <translation>この端末に保存されるカレンダーを作成します。</translation>
    </message>
    <message>
        <source>Create a new calendar on the CalDAV server. The server must allow MKCALENDAR for your user; if it refuses, the calendar will not be created.</source>
        <translation>CalDAV サーバーに新しいカレンダーを作成します。サーバーがあなたのユーザーに MKCALENDAR を許可している必要があります。拒否された場合、カレンダーは作成されません。</translation>
    </message>
    <message>
        <source>e.g. Personal, Work, Family</source>
        <translation>例: 個人、仕事、家族</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>名前(&amp;N):</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>色(&amp;C):</translation>
    </message>
    <message>
        <source>Allow tasks on this calendar</source>
        <translation>このカレンダーでタスクを許可</translation>
    </message>
    <message>
        <source>Store tasks here even if the server doesn&apos;t advertise task support. Enable only if your provider (such as Fastmail) accepts tasks.</source>
        <translation>サーバーがタスク対応を示していなくても、ここにタスクを保存します。プロバイダー (Fastmail など) がタスクを受け付ける場合にのみ有効にしてください。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>作成</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>キャンセルしました。</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>名前が必要です</translation>
    </message>
    <message>
        <source>Please enter a name for the calendar.</source>
        <translation>カレンダーの名前を入力してください。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not create the local account row.</source>
        <translation>ローカルアカウントを作成できませんでした。</translation>
    </message>
    <message>
        <source>Could not save the calendar.</source>
        <translation>カレンダーを保存できませんでした。</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>パスワードがありません</translation>
    </message>
    <message>
        <source>No saved password for this account. Edit the account first to re-enter your credentials.</source>
        <translation>このアカウントにはパスワードが保存されていません。先にアカウントを編集して資格情報を入力し直してください。</translation>
    </message>
    <message>
        <source>Creating calendar on server…</source>
        <translation>サーバーにカレンダーを作成しています…</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>ネットワークエラー: %1</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). Your account may not have permission to create calendars on this server.</source>
        <translation>サーバーが拒否しました (HTTP %1)。このアカウントにはこのサーバーでカレンダーを作成する権限がない可能性があります。</translation>
    </message>
    <message>
        <source>Server returned success but the new calendar isn&apos;t reachable. This server may not support MKCALENDAR.</source>
        <translation>サーバーは成功を返しましたが、新しいカレンダーにアクセスできません。このサーバーは MKCALENDAR に対応していない可能性があります。</translation>
    </message>
    <message>
        <source>Created on server, but couldn&apos;t save locally. Run sync to recover.</source>
        <translation>サーバーには作成されましたが、ローカルに保存できませんでした。同期して復旧してください。</translation>
    </message>
    <message>
        <source>Account missing</source>
        <translation>アカウントがありません</translation>
    </message>
    <message>
        <source>Could not find the parent account.</source>
        <translation>親アカウントが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Saving changes to server…</source>
        <translation>サーバーに変更を保存しています…</translation>
    </message>
    <message>
        <source>Server refused (HTTP %1). You may not have permission to rename or recolour this calendar.</source>
        <translation>サーバーが拒否しました (HTTP %1)。このカレンダーの名前や色を変更する権限がない可能性があります。</translation>
    </message>
    <message>
        <source>Saved on server, but couldn&apos;t update locally.</source>
        <translation>サーバーには保存されましたが、ローカルを更新できませんでした。</translation>
    </message>
    <message>
        <source>Checking whether this calendar accepts tasks…</source>
        <translation>このカレンダーがタスクを受け付けるか確認しています…</translation>
    </message>
    <message>
        <source>Couldn&apos;t verify task support: %1</source>
        <translation>タスク対応を確認できませんでした: %1</translation>
    </message>
    <message>
        <source>This calendar does not accept tasks (server returned HTTP %1).</source>
        <translation>このカレンダーはタスクを受け付けません (サーバーの応答: HTTP %1)。</translation>
    </message>
    <message>
        <source>Pick a calendar color</source>
        <translation>カレンダーの色を選択</translation>
    </message>
    <message>
        <source>Reading the password from the system keyring…</source>
        <translation>システムのキーリングからパスワードを読み込み中…</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>task setting</source>
        <translation>タスクの設定</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>他の場所で変更されました</translation>
    </message>
    <message>
        <source>While this form was open, the %1 of this calendar changed elsewhere (by a sync or another device). Save your changes over them?</source>
        <translation>このフォームを開いている間に、このカレンダーの%1が他の場所（同期または別のデバイス）で変更されました。変更内容で上書きして保存しますか？</translation>
    </message>
    <message>
        <source>Nothing was saved. The form now shows the calendar as it is stored.</source>
        <translation>何も保存されませんでした。フォームには保存されているカレンダーが表示されています。</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find an event or run a command — today, goto, view, new, resync…</source>
        <translation>予定を検索するかコマンドを実行 — today, goto, view, new, resync…</translation>
    </message>
    <message>
        <source>today</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Snap the calendar to today</source>
        <translation>カレンダーを今日に合わせる</translation>
    </message>
    <message>
        <source>goto YYYY-MM-DD</source>
        <translation>goto YYYY-MM-DD</translation>
    </message>
    <message>
        <source>Jump to a specific date in Day view</source>
        <translation>日表示で指定の日付へ移動</translation>
    </message>
    <message>
        <source>view &lt;mode|name&gt;</source>
        <translation>view &lt;モード|名前&gt;</translation>
    </message>
    <message>
        <source>Switch view mode (day/week/grid/month/year) or active calendar group</source>
        <translation>表示モード（day/week/grid/month/year）または有効なカレンダーグループを切り替え</translation>
    </message>
    <message>
        <source>new &lt;event description&gt;</source>
        <translation>new &lt;予定の説明&gt;</translation>
    </message>
    <message>
        <source>Quick-add an event using the NL parser</source>
        <translation>自然な文章で予定をクイック追加</translation>
    </message>
    <message>
        <source>resync</source>
        <translation>resync</translation>
    </message>
    <message>
        <source>Pull + push every CalDAV calendar</source>
        <translation>すべての CalDAV カレンダーを取得・送信</translation>
    </message>
    <message>
        <source>notifytest</source>
        <translation>notifytest</translation>
    </message>
    <message>
        <source>Fire a test tray notification (verifies the pipeline)</source>
        <translation>テスト通知を送信（通知経路の確認）</translation>
    </message>
    <message>
        <source>day</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Switch to Day view</source>
        <translation>日表示に切り替え</translation>
    </message>
    <message>
        <source>week</source>
        <translation>week</translation>
    </message>
    <message>
        <source>Switch to Week view (locale-bracketed 7 days)</source>
        <translation>週表示に切り替え（地域設定に沿った 7 日間）</translation>
    </message>
    <message>
        <source>days</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Switch to Days view (sliding window)</source>
        <translation>日数表示に切り替え（スライド表示）</translation>
    </message>
    <message>
        <source>grid</source>
        <translation>grid</translation>
    </message>
    <message>
        <source>Switch to Grid view</source>
        <translation>グリッド表示に切り替え</translation>
    </message>
    <message>
        <source>month</source>
        <translation>month</translation>
    </message>
    <message>
        <source>Switch to Month view</source>
        <translation>月表示に切り替え</translation>
    </message>
    <message>
        <source>year</source>
        <translation>year</translation>
    </message>
    <message>
        <source>Switch to Year view</source>
        <translation>年表示に切り替え</translation>
    </message>
    <message>
        <source>3day</source>
        <translation>3day</translation>
    </message>
    <message>
        <source>Days view, 3-day sliding window</source>
        <translation>日数表示、3 日間のスライド表示</translation>
    </message>
    <message>
        <source>5day</source>
        <translation>5day</translation>
    </message>
    <message>
        <source>Days view, 5-day sliding window</source>
        <translation>日数表示、5 日間のスライド表示</translation>
    </message>
    <message>
        <source>10day</source>
        <translation>10day</translation>
    </message>
    <message>
        <source>Days view, 10-day medium-term horizon</source>
        <translation>日数表示、10 日間の中期表示</translation>
    </message>
    <message>
        <source>14day</source>
        <translation>14day</translation>
    </message>
    <message>
        <source>Days view, 14-day fortnight horizon</source>
        <translation>日数表示、14 日間（2 週間）表示</translation>
    </message>
    <message>
        <source>%1   —   %2</source>
        <translation>%1   —   %2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
    <message>
        <source>all-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Event: %1   —   %2 · %3</source>
        <translation>予定: %1   —   %2 · %3</translation>
    </message>
</context>
<context>
    <name>DateTimePicker</name>
    <message>
        <source>%1 min</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 hr</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>%1 hr %2 min</source>
        <translation>%1 時間 %2 分</translation>
    </message>
</context>
<context>
    <name>DetachedAgendaWindow</name>
    <message>
        <source>Agenda — Velmora Calendar</source>
        <translation>予定 — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedRemindersWindow</name>
    <message>
        <source>Reminders — Velmora Calendar</source>
        <translation>リマインダー — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>DetachedTasksWindow</name>
    <message>
        <source>Tasks — Velmora Calendar</source>
        <translation>タスク — Velmora Calendar</translation>
    </message>
</context>
<context>
    <name>EventActions</name>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Edit filter &quot;%1&quot;…</source>
        <translation>フィルター「%1」を編集…</translation>
    </message>
    <message>
        <source>Create Filter from Event…</source>
        <translation>予定からフィルターを作成…</translation>
    </message>
    <message>
        <source>Delete event?</source>
        <translation>予定を削除しますか?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can undo with %2.</source>
        <translation>「%1」を削除しますか? %2 で元に戻せます。</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>予定</translation>
    </message>
    <message>
        <source>Can&apos;t delete event</source>
        <translation>予定を削除できません</translation>
    </message>
</context>
<context>
    <name>EventDetailsPopover</name>
    <message>
        <source>Unknown calendar</source>
        <translation>不明なカレンダー</translation>
    </message>
    <message>
        <source>Couldn&apos;t save the change — see log.</source>
        <translation>変更を保存できませんでした。ログを確認してください。</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(無題のタスク)</translation>
    </message>
    <message>
        <source>Linked task:</source>
        <translation>リンクされたタスク:</translation>
    </message>
    <message>
        <source>Organizer: %1</source>
        <translation>主催者: %1</translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation>%1 (コピー)</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>予定</translation>
    </message>
</context>
<context>
    <name>EventFormDialog</name>
    <message>
        <source>Edit Event</source>
        <translation>予定を編集</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>新しい予定</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>予定を編集</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>新しい予定</translation>
    </message>
    <message>
        <source>From template…</source>
        <translation>テンプレートから…</translation>
    </message>
    <message>
        <source>Update the details below and save to apply.</source>
        <translation>下の内容を変更し、保存して反映します。</translation>
    </message>
    <message>
        <source>Fill in the basics. Start time and calendar are required.</source>
        <translation>基本項目を入力してください。開始時刻とカレンダーは必須です。</translation>
    </message>
    <message>
        <source>Lunch with Maren, sprint planning…</source>
        <translation>マーレンとランチ、スプリント計画…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>タイトル(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>カレンダー(&amp;C)</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>カレンダーの色を使う</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>開始(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Ends</source>
        <translation>終了(&amp;E)</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>&amp;Repeats</source>
        <translation>繰り返し(&amp;R)</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ リマインダーを追加</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>リマインダー(&amp;M)</translation>
    </message>
    <message>
        <source>Address, room, or video link</source>
        <translation>住所、会議室、またはビデオリンク</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>場所(&amp;L)</translation>
    </message>
    <message>
        <source>Notes, agenda, links…</source>
        <translation>メモ、議題、リンク…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>メモ(&amp;N)</translation>
    </message>
    <message>
        <source>+ Add attendee</source>
        <translation>+ 参加者を追加</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>参加者</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>変更を保存</translation>
    </message>
    <message>
        <source>Create event</source>
        <translation>予定を作成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Inheriting calendar color (%1). Click to override.</source>
        <translation>カレンダーの色 (%1)。クリックして変更します。</translation>
    </message>
    <message>
        <source>Custom color (%1). Click to change.</source>
        <translation>独自の色 (%1)。クリックして変更します。</translation>
    </message>
    <message>
        <source>Event color</source>
        <translation>予定の色</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>繰り返さない</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@example.com</translation>
    </message>
    <message>
        <source>No templates</source>
        <translation>テンプレートがありません</translation>
    </message>
    <message>
        <source>You haven&apos;t created any event templates yet. Open Tools → Manage Templates to create one.</source>
        <translation>予定のテンプレートはまだありません。ツール → テンプレートの管理 で作成できます。</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>タイトルが必要です</translation>
    </message>
    <message>
        <source>Please enter a title for the event.</source>
        <translation>予定のタイトルを入力してください。</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>カレンダーがありません</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>先にカレンダーを作成してください。</translation>
    </message>
    <message>
        <source>End before start</source>
        <translation>終了が開始より前です</translation>
    </message>
    <message>
        <source>The end time is earlier than the start time.</source>
        <translation>終了時刻が開始時刻より前です。</translation>
    </message>
    <message>
        <source>Edited &quot;%1&quot;</source>
        <translation>「%1」を編集</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>「%1」を作成</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the event.</source>
        <translation>予定を保存できませんでした。</translation>
    </message>
    <message>
        <source>Only the beginning of these long notes is shown; they are kept whole.</source>
        <translation>長いメモのため先頭のみ表示しています。メモはすべて保持されます。</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>すべて表示</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>日付または時刻を認識できません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>「%1」は日付または時刻として読み取れません。何も保存されていません。フィールドの表示どおりに入力してください。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will start at %3.</source>
        <translation>%2 には %1 は存在しません（時計がこの時刻を飛ばします）。予定は %3 に始まります。</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: the clock skips it. The event will end at %3.</source>
        <translation>%2 には %1 は存在しません（時計がこの時刻を飛ばします）。予定は %3 に終わります。</translation>
    </message>
</context>
<context>
    <name>EventTimeChange</name>
    <message>
        <source>Moved &quot;%1&quot;</source>
        <translation>「%1」を移動</translation>
    </message>
    <message>
        <source>Resized &quot;%1&quot;</source>
        <translation>「%1」の長さを変更</translation>
    </message>
    <message>
        <source>Can&apos;t change event</source>
        <translation>予定を変更できません</translation>
    </message>
</context>
<context>
    <name>FilterFormDialog</name>
    <message>
        <source>Pattern Match</source>
        <translation>テキスト一致</translation>
    </message>
    <message>
        <source>Time-Based</source>
        <translation>時刻指定</translation>
    </message>
    <message>
        <source>Specific Event</source>
        <translation>特定の予定</translation>
    </message>
    <message>
        <source>All-Day Events</source>
        <translation>終日の予定</translation>
    </message>
    <message>
        <source>Filter events matching text patterns</source>
        <translation>指定した文字を含む予定を絞り込みます</translation>
    </message>
    <message>
        <source>Filter events at specific times</source>
        <translation>特定の時刻の予定を絞り込みます</translation>
    </message>
    <message>
        <source>Filter a specific recurring event</source>
        <translation>特定の繰り返し予定を絞り込みます</translation>
    </message>
    <message>
        <source>Filter all-day events</source>
        <translation>終日の予定を絞り込みます</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>火</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>水</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>木</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>金</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>土</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Edit Filter</source>
        <translation>フィルターを編集</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>フィルターを追加</translation>
    </message>
    <message>
        <source>Edit filter</source>
        <translation>フィルターを編集</translation>
    </message>
    <message>
        <source>New filter</source>
        <translation>新しいフィルター</translation>
    </message>
    <message>
        <source>Filters hide or dim events that match — they don&apos;t delete anything, and you can toggle the whole set off from the filters pill in the status bar.</source>
        <translation>フィルターは一致する予定を非表示または薄く表示します。何も削除されません。ステータスバーのフィルター表示からまとめてオフにできます。</translation>
    </message>
    <message>
        <source>Hide standups, Dim birthdays…</source>
        <translation>朝会を非表示、誕生日を薄く…</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>名前(&amp;N)</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>This filter was made elsewhere; its conditions are kept as they are.</source>
        <translation>このフィルターは別の場所で作成されました。条件はそのまま保持されます。</translation>
    </message>
    <message>
        <source>Hide completely</source>
        <translation>完全に非表示</translation>
    </message>
    <message>
        <source>Dim (still visible, faded)</source>
        <translation>薄く表示（見えるが淡く）</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>動作(&amp;A)</translation>
    </message>
    <message>
        <source>Suppress reminders for matched events</source>
        <translation>一致した予定の通知を止める</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>Apply to calendars</source>
        <translation>適用するカレンダー</translation>
    </message>
    <message>
        <source>Leave empty to apply to every calendar.</source>
        <translation>空のままにすると、すべてのカレンダーに適用されます。</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>変更を保存</translation>
    </message>
    <message>
        <source>Create filter</source>
        <translation>フィルターを作成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Title contains</source>
        <translation>タイトルに含む</translation>
    </message>
    <message>
        <source>e.g. standup, lunch, 1:1 — comma separated</source>
        <translation>例: 朝会, ランチ, 1:1 — カンマ区切り</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>大文字と小文字を区別</translation>
    </message>
    <message>
        <source>Exact start time</source>
        <translation>開始時刻が一致</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>時間帯</translation>
    </message>
    <message>
        <source>to</source>
        <translation>〜</translation>
    </message>
    <message>
        <source>Days of week (empty = every day)</source>
        <translation>曜日（空 = 毎日）</translation>
    </message>
    <message>
        <source>Recurring events only</source>
        <translation>繰り返し予定のみ</translation>
    </message>
    <message>
        <source>Filtering this specific event:</source>
        <translation>この予定を絞り込みます:</translation>
    </message>
    <message>
        <source>(Right-click an event and choose &quot;Create Filter from Event&quot; to create a specific-event filter.)</source>
        <translation>（予定を右クリックして「予定からフィルターを作成」を選ぶと、特定の予定のフィルターを作成できます。）</translation>
    </message>
    <message>
        <source>Matches every all-day event in the selected calendars.</source>
        <translation>選んだカレンダーのすべての終日の予定に一致します。</translation>
    </message>
    <message>
        <source>Only recurring all-day events</source>
        <translation>繰り返しの終日予定のみ</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>（無題の予定）</translation>
    </message>
    <message>
        <source>(Event no longer exists)</source>
        <translation>（予定はもう存在しません）</translation>
    </message>
    <message>
        <source>No events in the next 30 days to preview against.</source>
        <translation>今後 30 日間にプレビューできる予定はありません。</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>非表示に</translation>
    </message>
    <message>
        <source>dim</source>
        <translation>薄く表示</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>（無題）</translation>
    </message>
    <message>
        <source>Would %1 %2 of %3 events in the next 30 days.</source>
        <translation>今後 30 日間の %3 件中 %2 件を%1します。</translation>
    </message>
    <message>
        <source>e.g. %1</source>
        <translation>例: %1</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>名前が必要です</translation>
    </message>
    <message>
        <source>Please enter a name for the filter.</source>
        <translation>フィルターの名前を入力してください。</translation>
    </message>
    <message>
        <source>No patterns</source>
        <translation>パターンがありません</translation>
    </message>
    <message>
        <source>Add at least one phrase to &quot;Title contains&quot;.</source>
        <translation>「タイトルに含む」に少なくとも 1 つの語句を追加してください。</translation>
    </message>
    <message>
        <source>No event selected</source>
        <translation>予定が選ばれていません</translation>
    </message>
    <message>
        <source>Specific-event filters need to be created from an event&apos;s right-click menu — that&apos;s how the rule learns which event to match.</source>
        <translation>特定の予定のフィルターは、予定の右クリックメニューから作成してください。そうすることで、どの予定に一致させるかがわかります。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the filter.</source>
        <translation>フィルターを保存できませんでした。</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>カレンダー</translation>
    </message>
</context>
<context>
    <name>FormPatch</name>
    <message>
        <source>While this form was open, these fields were also changed elsewhere (by a sync or in another window): %1.

Yes: save what you entered over them.
No: keep what is stored now for them; your other changes are saved.
Cancel: go back to the form.</source>
        <translation>このフォームを開いている間に、次の項目が他の場所（同期または別のウィンドウ）でも変更されました: %1。

はい: 入力した内容で上書きして保存します。
いいえ: これらの項目は現在保存されている内容を残し、その他の変更を保存します。
キャンセル: フォームに戻ります。</translation>
    </message>
    <message>
        <source>Changed elsewhere</source>
        <translation>他の場所で変更されました</translation>
    </message>
</context>
<context>
    <name>Google::AuthService</name>
    <message>
        <source>Google OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>このビルドでは Google の OAuth 認証情報が設定されていません。.env.example を参照してください。</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Google sign-in callback: %1</source>
        <translation>Google サインインの応答用にローカルポートを開けませんでした: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Google sign-in.</source>
        <translation>Google サインイン用のシステムブラウザーを起動できませんでした。</translation>
    </message>
    <message>
        <source>Google denied the sign-in: %1</source>
        <translation>Google がサインインを拒否しました: %1</translation>
    </message>
    <message>
        <source>Google did not return an authorization code.</source>
        <translation>Google は認可コードを返しませんでした。</translation>
    </message>
    <message>
        <source>Google did not return an access token.</source>
        <translation>Google はアクセストークンを返しませんでした。</translation>
    </message>
    <message>
        <source>Google did not return a refresh token. Try removing the app from your Google Account permissions and signing in again.</source>
        <translation>Google はリフレッシュトークンを返しませんでした。Google アカウントの権限からアプリを削除して、もう一度サインインしてください。</translation>
    </message>
    <message>
        <source>Google OAuth credentials are not configured.</source>
        <translation>Google の OAuth 認証情報が設定されていません。</translation>
    </message>
    <message>
        <source>Google&apos;s response had no access_token.</source>
        <translation>Google の応答に access_token がありませんでした。</translation>
    </message>
</context>
<context>
    <name>Google::CalendarClient</name>
    <message>
        <source>No Google access token available.</source>
        <translation>Google のアクセストークンがありません。</translation>
    </message>
    <message>
        <source>Google rejected calendarList.list (HTTP %1): %2</source>
        <translation>Google が calendarList.list を拒否しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google rejected events.list (HTTP %1): %2</source>
        <translation>Google が events.list を拒否しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>Google の予定一覧が終わらなかったため、中止しました。</translation>
    </message>
    <message>
        <source>No Google access token.</source>
        <translation>Google のアクセストークンがありません。</translation>
    </message>
    <message>
        <source>Google rejected events.insert: %1</source>
        <translation>Google が events.insert を拒否しました: %1</translation>
    </message>
    <message>
        <source>Google rejected events.update: %1</source>
        <translation>Google が events.update を拒否しました: %1</translation>
    </message>
    <message>
        <source>Google rejected events.delete: %1</source>
        <translation>Google が events.delete を拒否しました: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the event back from Google.</source>
        <translation>Google から予定を読み直せませんでした。</translation>
    </message>
    <message>
        <source>This event has no guest list to respond to.</source>
        <translation>この予定には返信する招待客リストがありません。</translation>
    </message>
    <message>
        <source>You aren&apos;t on this event&apos;s guest list.</source>
        <translation>この予定の招待客リストにあなたは含まれていません。</translation>
    </message>
    <message>
        <source>Google refused the response (HTTP %1).</source>
        <translation>Google が返信を拒否しました (HTTP %1)。</translation>
    </message>
    <message>
        <source>Google could not read the event (HTTP %1): %2</source>
        <translation>Google は予定を読み取れませんでした (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Google has no occurrence of this series at that time.</source>
        <translation>Google にはその時刻にこの繰り返しの回がありません。</translation>
    </message>
    <message>
        <source>Google&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>Google のカレンダー一覧が終わらないため、停止しました。</translation>
    </message>
</context>
<context>
    <name>Google::SyncClient</name>
    <message>
        <source>No saved Google credentials. Sign in again.</source>
        <translation>保存された Google の認証情報がありません。もう一度サインインしてください。</translation>
    </message>
    <message>
        <source>Google token refresh failed: %1</source>
        <translation>Google のトークンを更新できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>HolidayPickerDialog</name>
    <message>
        <source>Holiday Calendars</source>
        <translation>祝日カレンダー</translation>
    </message>
    <message>
        <source>Subscribe to a country&apos;s public holidays. Feeds are read-only and update automatically. All subscriptions land under the shared &quot;Calendar Subscriptions&quot; account.</source>
        <translation>国の祝日を購読します。フィードは読み取り専用で、自動的に更新されます。購読はすべて共有アカウント「Calendar Subscriptions」に入ります。</translation>
    </message>
    <message>
        <source>Search by country or region…</source>
        <translation>国または地域で検索…</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>購読</translation>
    </message>
    <message>
        <source>Subscribed</source>
        <translation>購読中</translation>
    </message>
    <message>
        <source>Subscribe to %1</source>
        <translation>%1 を購読</translation>
    </message>
    <message>
        <source>No holiday feeds match &quot;%1&quot;.</source>
        <translation>「%1」に一致する祝日フィードはありません。</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>購読済み</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>「%1」はすでに購読しています。</translation>
    </message>
    <message>
        <source>%1 Holidays</source>
        <translation>%1の祝日</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>購読できませんでした</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the holiday calendar. Try again.</source>
        <translation>祝日カレンダーを作成できませんでした。もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>IcsImport</name>
    <message>
        <source>The import of %1 stopped after %2 of %3 events</source>
        <translation>%1 のインポートは %3 件中 %2 件で停止しました</translation>
    </message>
</context>
<context>
    <name>IcsImportDialog</name>
    <message>
        <source>Import events</source>
        <translation>イベントをインポート</translation>
    </message>
    <message>
        <source>Import 1 event from &quot;%1&quot; into:</source>
        <translation>「%1」から 1 件のイベントをインポートする先:</translation>
    </message>
    <message>
        <source>Import %1 events from &quot;%2&quot; into:</source>
        <translation>「%2」から %1 件のイベントをインポートする先:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>インポート</translation>
    </message>
</context>
<context>
    <name>IcsImportQueue</name>
    <message>
        <source>Couldn&apos;t open file</source>
        <translation>ファイルを開けませんでした</translation>
    </message>
    <message>
        <source>Couldn&apos;t open &quot;%1&quot; for reading.</source>
        <translation>「%1」を読み込み用に開けませんでした。</translation>
    </message>
    <message>
        <source>Nothing to import</source>
        <translation>インポートするものがありません</translation>
    </message>
    <message>
        <source>No events found in &quot;%1&quot;.</source>
        <translation>「%1」にイベントが見つかりませんでした。</translation>
    </message>
    <message>
        <source>No calendars configured</source>
        <translation>カレンダーが設定されていません</translation>
    </message>
    <message>
        <source>Add a writable calendar first; then re-import &quot;%1&quot;.</source>
        <translation>まず書き込み可能なカレンダーを追加してから、「%1」をもう一度インポートしてください。</translation>
    </message>
    <message>
        <source>Updated 1 existing event in %1.</source>
        <translation>%1 の既存のイベント 1 件を更新しました。</translation>
    </message>
    <message>
        <source>Updated %1 existing events in %2.</source>
        <translation>%2 の既存のイベント %1 件を更新しました。</translation>
    </message>
    <message>
        <source>Imported %1 and updated %2 in %3.</source>
        <translation>%3 に %1 件をインポートし、%2 件を更新しました。</translation>
    </message>
    <message>
        <source>Imported 1 event into %1.</source>
        <translation>%1 に 1 件のイベントをインポートしました。</translation>
    </message>
    <message>
        <source>Imported %1 events into %2.</source>
        <translation>%2 に %1 件のイベントをインポートしました。</translation>
    </message>
    <message>
        <source>Damaged file</source>
        <translation>破損したファイル</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged at line %2: none of its events could be read, so nothing was imported.</source>
        <translation>「%1」は %2 行目が破損しています。イベントを 1 件も読み取れなかったため、何もインポートしませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Importing %Ln event(s) into %1…</source>
        <translation>
            <numerusform>%Ln 件のイベントを %1 にインポートしています…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) could not be saved.</source>
        <translation>
            <numerusform>%Ln 件のイベントを保存できませんでした。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; is damaged at line %2: %Ln event(s) could not be read and were left out.</source>
        <translation>
            <numerusform>「%1」は %2 行目が破損しています。%Ln 件のイベントを読み取れなかったため、除外しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>何もインポートされませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>The rest of each damaged series was left out too, so that no series is imported in part: %Ln event(s).</source>
        <translation>
            <numerusform>一部だけのシリーズが取り込まれないよう、破損したシリーズの残りも除外しました: %Ln 件の予定。</numerusform>
        </translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>（タイトルなし）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; from %2</source>
        <translation>「%1」（%2 から）</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>「%1」</translation>
    </message>
    <message numerus="yes">
        <source>%n more</source>
        <translation>
            <numerusform>ほか %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>取り込まなかったもの: %1。</translation>
    </message>
    <message>
        <source>Import notes</source>
        <translation>インポートに関する注意</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at %2</source>
        <translation>「%1」（%2）</translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read as this computer&apos;s local time: %3.</source>
        <translation>
            <numerusform>%Ln 件の予定が「%1」で定義されていないタイムゾーン（%2）を指定しているため、その時刻はこのコンピューターの現地時刻として読み込まれました: %3。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln existing event(s) name a time zone that &quot;%1&quot; does not define (%2); their times were read in that zone as the calendar already defined it: %3.</source>
        <translation>
            <numerusform>%Ln 件の既存の予定が「%1」で定義されていないタイムゾーン（%2）を指定しているため、その時刻はカレンダーで既に定義されていたそのタイムゾーンで読み込まれました: %3。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln task(s) in &quot;%1&quot; were not imported: only events are imported.</source>
        <translation>
            <numerusform>「%1」の %Ln 件のタスクはインポートされませんでした: インポートされるのは予定のみです。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InvitationsDialog</name>
    <message>
        <source>Going</source>
        <translation>参加</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>辞退</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>未定</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>委任済み</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>未回答</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>招待</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新着</translation>
    </message>
    <message>
        <source>No new invitations. You&apos;re all caught up.</source>
        <translation>新しい招待はありません。すべて確認済みです。</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>過去</translation>
    </message>
    <message>
        <source>Nothing in your history yet.</source>
        <translation>履歴はまだありません。</translation>
    </message>
    <message>
        <source>Response not sent</source>
        <translation>返信を送信できませんでした</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(無題の予定)</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (終日)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1、%2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>招待者: %1</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>承諾</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>辞退</translation>
    </message>
    <message>
        <source>Your answer couldn&apos;t be saved.</source>
        <translation>返信を保存できませんでした。</translation>
    </message>
</context>
<context>
    <name>KeyboardHelpDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>キーボードショートカット</translation>
    </message>
    <message>
        <source>Inside grids</source>
        <translation>グリッド内</translation>
    </message>
    <message>
        <source>Single click</source>
        <translation>シングルクリック</translation>
    </message>
    <message>
        <source>Select event + open details popover</source>
        <translation>予定を選択して詳細を表示</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>ダブルクリック</translation>
    </message>
    <message>
        <source>Edit event</source>
        <translation>予定を編集</translation>
    </message>
    <message>
        <source>Right-click</source>
        <translation>右クリック</translation>
    </message>
    <message>
        <source>Edit / Delete menu</source>
        <translation>編集 / 削除メニュー</translation>
    </message>
    <message>
        <source>Drag block</source>
        <translation>ブロックをドラッグ</translation>
    </message>
    <message>
        <source>Reschedule (snap to 15 min)</source>
        <translation>日時を変更 (15 分単位)</translation>
    </message>
    <message>
        <source>Drag bottom edge</source>
        <translation>下端をドラッグ</translation>
    </message>
    <message>
        <source>Resize end time (snap to 15 min)</source>
        <translation>終了時刻を変更 (15 分単位)</translation>
    </message>
    <message>
        <source>Ctrl+wheel</source>
        <translation>Ctrl+ホイール</translation>
    </message>
    <message>
        <source>Zoom Day / Week timeline</source>
        <translation>日 / 週のタイムラインを拡大縮小</translation>
    </message>
    <message>
        <source>Tab / Shift+Tab</source>
        <translation>Tab / Shift+Tab</translation>
    </message>
    <message>
        <source>Cycle event selection</source>
        <translation>選択する予定を切り替え</translation>
    </message>
    <message>
        <source>↑ / ↓</source>
        <translation>↑ / ↓</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Open popover for selected event</source>
        <translation>選択した予定の詳細を表示</translation>
    </message>
    <message>
        <source>Mouse back / forward</source>
        <translation>マウスの戻る / 進む</translation>
    </message>
    <message>
        <source>Back / forward through view history</source>
        <translation>表示履歴を戻る / 進む</translation>
    </message>
    <message>
        <source>Quick-add (tray + %1 &quot;new&quot;)</source>
        <translation>クイック追加 (トレイ + %1 「new」)</translation>
    </message>
    <message>
        <source>Date phrases</source>
        <translation>日付の表現</translation>
    </message>
    <message>
        <source>Time phrases</source>
        <translation>時刻の表現</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation>時間帯</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>所要時間</translation>
    </message>
    <message>
        <source>Relative date</source>
        <translation>相対的な日付</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Next / previous (one mode-stride)</source>
        <translation>次 / 前 (表示の 1 単位)</translation>
    </message>
    <message>
        <source>Previous / next week</source>
        <translation>前の週 / 次の週</translation>
    </message>
    <message>
        <source>Next / previous month</source>
        <translation>次の月 / 前の月</translation>
    </message>
    <message>
        <source>Day / Days / Week / Grid / Month / Year</source>
        <translation>日 / 複数日 / 週 / グリッド / 月 / 年</translation>
    </message>
    <message>
        <source>Days timeline: 3 / 5 / 7 / 10 / 14 days</source>
        <translation>複数日タイムライン: 3 / 5 / 7 / 10 / 14 日</translation>
    </message>
    <message>
        <source>Back / forward through view + date history</source>
        <translation>表示と日付の履歴を戻る / 進む</translation>
    </message>
    <message>
        <source>Activate calendar group 1 – 9</source>
        <translation>カレンダーグループ 1 – 9 を有効化</translation>
    </message>
    <message>
        <source>Previous / next calendar group</source>
        <translation>前 / 次のカレンダーグループ</translation>
    </message>
    <message>
        <source>New event</source>
        <translation>新しい予定</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>今すぐ同期</translation>
    </message>
    <message>
        <source>Command palette</source>
        <translation>コマンドパレット</translation>
    </message>
    <message>
        <source>Find events</source>
        <translation>予定を検索</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>環境設定…</translation>
    </message>
    <message>
        <source>Toggle empty days in sidebar agenda</source>
        <translation>サイドバーの予定一覧で空の日を表示 / 非表示</translation>
    </message>
    <message>
        <source>Show / hide sidebar</source>
        <translation>サイドバーを表示 / 非表示</translation>
    </message>
    <message>
        <source>Show / hide tasks pane</source>
        <translation>タスク欄を表示 / 非表示</translation>
    </message>
    <message>
        <source>Show / hide reminders pane</source>
        <translation>リマインダー欄を表示 / 非表示</translation>
    </message>
    <message>
        <source>Undo (drag/resize/delete)</source>
        <translation>元に戻す (ドラッグ / サイズ変更 / 削除)</translation>
    </message>
    <message>
        <source>This dialog</source>
        <translation>このダイアログ</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>カレンダーグループ</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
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
        <translation>元に戻しました: %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>Import ICS file</source>
        <translation>ICS ファイルをインポート</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>iCalendar ファイル (*.ics);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Developer</source>
        <translation>開発者(&amp;D)</translation>
    </message>
    <message numerus="yes">
        <source>Loaded %n sample row(s).</source>
        <translation>
            <numerusform>サンプル行を %n 件読み込みました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear sample data?</source>
        <translation>サンプルデータを消去しますか?</translation>
    </message>
    <message>
        <source>Remove the sample calendars, events, and tasks? Your real data is untouched.</source>
        <translation>サンプルのカレンダー、予定、タスクを削除しますか? 実際のデータには影響しません。</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n sample row(s).</source>
        <translation>
            <numerusform>サンプル行を %n 件削除しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Manage filters</source>
        <translation>フィルターの管理</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need sign-in</source>
        <translation>
            <numerusform>%n 件のアカウントでサインインが必要</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and sign in.</source>
        <translation>クリックしてカレンダーアカウントを開き、サインインします。</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need password</source>
        <translation>
            <numerusform>%n 件のアカウントでパスワードが必要</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and re-enter the password.</source>
        <translation>クリックしてカレンダーアカウントを開き、パスワードを再入力します。</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) need attention</source>
        <translation>
            <numerusform>%n 件のアカウントで対応が必要</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and resolve the issues.</source>
        <translation>クリックしてカレンダーアカウントを開き、問題を解決します。</translation>
    </message>
    <message>
        <source>No filters</source>
        <translation>フィルターなし</translation>
    </message>
    <message numerus="yes">
        <source>%n filter(s) applied</source>
        <translation>
            <numerusform>%n 個のフィルターを適用中</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hidden</source>
        <translation>
            <numerusform>%n 件非表示</numerusform>
        </translation>
    </message>
    <message>
        <source>Disable all filters</source>
        <translation>すべてのフィルターを無効にする</translation>
    </message>
    <message>
        <source>Enable all filters</source>
        <translation>すべてのフィルターを有効にする</translation>
    </message>
    <message>
        <source>Test notification fired</source>
        <translation>テスト通知を送信しました</translation>
    </message>
    <message>
        <source>Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look stale or out of date.</source>
        <translation>保存された同期トークンを無視して、すべてのアカウントからすべての予定とタスクを再取得します。項目が古く見えるときに役立ちます。</translation>
    </message>
    <message>
        <source>Any unsynced local edits will be discarded in favour of the server&apos;s copy. Pending deletions are preserved.</source>
        <translation>同期されていないローカルの編集は破棄され、サーバーのコピーが優先されます。保留中の削除は保持されます。</translation>
    </message>
    <message>
        <source>Heavy accounts may take a minute or two and use more bandwidth than usual.</source>
        <translation>大きなアカウントでは 1〜2 分かかり、通常より多くの通信量を使うことがあります。</translation>
    </message>
    <message>
        <source>Force full sync?</source>
        <translation>完全同期を強制しますか?</translation>
    </message>
    <message>
        <source>Quick-add ignored: no calendars configured.</source>
        <translation>クイック追加を無視しました: カレンダーが設定されていません。</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>追加しました: %1</translation>
    </message>
    <message>
        <source>Quick-add refused &quot;%1&quot;: %2</source>
        <translation>クイック追加を拒否しました「%1」: %2</translation>
    </message>
    <message>
        <source>Calendar is still running in the system tray. Use File → Quit to exit, or turn off Preferences → Startup → Close to tray.</source>
        <translation>Calendar はシステムトレイで実行中です。終了するには ファイル → 終了 を使うか、設定 → 起動 → トレイに閉じる をオフにしてください。</translation>
    </message>
    <message>
        <source>No accounts configured</source>
        <translation>アカウントが設定されていません</translation>
    </message>
    <message>
        <source>Add a Velmora Calendar account to store calendars on this device, connect Google or Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud).</source>
        <translation>Velmora Calendar アカウントを追加してこのデバイスにカレンダーを保存するか、Google や Microsoft に接続するか、任意の CalDAV サーバー (Synology、Nextcloud、Radicale、iCloud) を接続します。</translation>
    </message>
    <message>
        <source>About Velmora Calendar</source>
        <translation>Velmora Calendar について</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Built with Qt %2.</source>
        <translation>Qt %2 で構築。</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>ツール(&amp;T)</translation>
    </message>
    <message>
        <source>Sample data is loaded only into a calendar that holds nothing of yours.</source>
        <translation>サンプルデータは、あなたのデータが何もないカレンダーにだけ読み込まれます。</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>アカウントを追加…</translation>
    </message>
    <message>
        <source>Add Filter…</source>
        <translation>フィルターを追加…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>フィルターを管理…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>A desktop calendar for your events, tasks and reminders. It keeps them on this computer and syncs them with CalDAV servers, calendar feeds and public holidays.</source>
        <translation>予定・タスク・リマインダーのためのデスクトップカレンダーです。このコンピューターに保存し、CalDAV サーバー、カレンダーフィード、祝日と同期します。</translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) to connect</source>
        <translation>
            <numerusform>%n 件のアカウントを接続</numerusform>
        </translation>
    </message>
    <message>
        <source>Click to open Calendar Accounts and connect the accounts of your other devices.</source>
        <translation>クリックしてカレンダーアカウントを開き、他のデバイスのアカウントを接続します。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was saved to %2, which the current calendar group hides.</source>
        <translation>「%1」は %2 に保存されました。このカレンダーは現在のカレンダーグループでは非表示です。</translation>
    </message>
</context>
<context>
    <name>ManageFiltersDialog</name>
    <message>
        <source>Pattern</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Specific</source>
        <translation>特定</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>Dim</source>
        <translation>薄く表示</translation>
    </message>
    <message>
        <source>Manage Filters</source>
        <translation>フィルターの管理</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Toggle the checkbox to enable / disable a filter. Drag a row to change priority (top of the list applies first). Use Edit to change conditions or Delete to remove it.</source>
        <translation>チェックボックスでフィルターのオン／オフを切り替えます。行をドラッグすると優先順位が変わります（上にあるものが先に適用されます）。条件を変えるには「編集」、削除するには「削除」を使います。</translation>
    </message>
    <message>
        <source>Add filter…</source>
        <translation>フィルターを追加…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>(no filters yet)</source>
        <translation>（まだフィルターはありません）</translation>
    </message>
    <message>
        <source>Delete filter?</source>
        <translation>フィルターを削除しますか?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>「%1」を削除しますか? あとで作り直せます。</translation>
    </message>
</context>
<context>
    <name>ManageSourcesDialog</name>
    <message>
        <source>CalDAV Server</source>
        <translation>CalDAV サーバー</translation>
    </message>
    <message>
        <source>Velmora Calendar</source>
        <translation>Velmora Calendar</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>その他の操作</translation>
    </message>
    <message>
        <source>Show this calendar in views</source>
        <translation>このカレンダーをビューに表示</translation>
    </message>
    <message>
        <source>%1 · sign in needed</source>
        <translation>%1 · サインインが必要</translation>
    </message>
    <message>
        <source>%1 · password needed</source>
        <translation>%1 · パスワードが必要</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>今すぐ同期</translation>
    </message>
    <message>
        <source>Refresh calendars</source>
        <translation>カレンダーを更新</translation>
    </message>
    <message>
        <source>Edit account…</source>
        <translation>アカウントを編集…</translation>
    </message>
    <message>
        <source>Add calendar…</source>
        <translation>カレンダーを追加…</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Remove account…</source>
        <translation>アカウントを削除…</translation>
    </message>
    <message>
        <source>Sign in to sync</source>
        <translation>同期するにはサインイン</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>Edit calendar…</source>
        <translation>カレンダーを編集…</translation>
    </message>
    <message>
        <source>Set as default</source>
        <translation>既定に設定</translation>
    </message>
    <message>
        <source>Remove calendar…</source>
        <translation>カレンダーを削除…</translation>
    </message>
    <message>
        <source>Calendar Accounts</source>
        <translation>カレンダーアカウント</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>アカウントを追加</translation>
    </message>
    <message>
        <source>Local Calendar…</source>
        <translation>ローカルカレンダー…</translation>
    </message>
    <message>
        <source>CalDAV Server…</source>
        <translation>CalDAV サーバー…</translation>
    </message>
    <message>
        <source>Subscription (ICS URL)…</source>
        <translation>購読 (ICS URL)…</translation>
    </message>
    <message>
        <source>Holiday Calendars…</source>
        <translation>祝日カレンダー…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>No accounts yet. Click &quot;Add Account&quot; below to get started.</source>
        <translation>アカウントはまだありません。下の「アカウントを追加」をクリックして始めましょう。</translation>
    </message>
    <message>
        <source>Missing password</source>
        <translation>パスワードがありません</translation>
    </message>
    <message>
        <source>No saved password for this account.</source>
        <translation>このアカウントにはパスワードが保存されていません。</translation>
    </message>
    <message>
        <source>Refresh complete</source>
        <translation>更新が完了しました</translation>
    </message>
    <message>
        <source>No new calendars found.</source>
        <translation>新しいカレンダーは見つかりませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Found %n new calendar(s).</source>
        <translation>
            <numerusform>新しいカレンダーが %n 件見つかりました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation>更新に失敗しました</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>Could not delete on server</source>
        <translation>サーバーで削除できませんでした</translation>
    </message>
    <message>
        <source>Remove account?</source>
        <translation>アカウントを削除しますか?</translation>
    </message>
    <message numerus="yes">
        <source>Remove &quot;%1&quot; and its %n calendar(s)? Events from this account will be deleted from this device. Server data (if any) is left untouched.</source>
        <translation>
            <numerusform>「%1」とその %n 件のカレンダーを削除しますか? このアカウントの予定はこの端末から削除されます。サーバーのデータ (ある場合) は変更されません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora…</source>
        <translation>Velmora…</translation>
    </message>
    <message>
        <source>Velmora account ready</source>
        <translation>Velmora アカウントの準備ができました</translation>
    </message>
    <message>
        <source>You&apos;re signed in to Velmora. Existing local calendars can be upgraded from each calendar&apos;s row.</source>
        <translation>Velmora にサインインしています。既存のローカルカレンダーは、各カレンダーの行からアップグレードできます。</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>サインイン…</translation>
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
        <translation>Google へのサインインに失敗しました</translation>
    </message>
    <message>
        <source>Microsoft</source>
        <translation>Microsoft</translation>
    </message>
    <message>
        <source>Microsoft sign-in failed</source>
        <translation>Microsoft へのサインインに失敗しました</translation>
    </message>
    <message>
        <source>Importing calendars from Google…</source>
        <translation>Google からカレンダーを読み込んでいます…</translation>
    </message>
    <message>
        <source>Google import failed</source>
        <translation>Google からの読み込みに失敗しました</translation>
    </message>
    <message>
        <source>Importing calendars from Microsoft…</source>
        <translation>Microsoft からカレンダーを読み込んでいます…</translation>
    </message>
    <message>
        <source>Microsoft import failed</source>
        <translation>Microsoft からの読み込みに失敗しました</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>カレンダーがありません</translation>
    </message>
    <message>
        <source>Google reports no calendars on this account.</source>
        <translation>Google によると、このアカウントにはカレンダーがありません。</translation>
    </message>
    <message>
        <source>Microsoft reports no calendars on this account.</source>
        <translation>Microsoft によると、このアカウントにはカレンダーがありません。</translation>
    </message>
    <message>
        <source>Microsoft Account</source>
        <translation>Microsoft アカウント</translation>
    </message>
    <message>
        <source>You signed in as %1, but this account belongs to %2.</source>
        <translation>%1 としてサインインしましたが、このアカウントは %2 のものです。</translation>
    </message>
    <message>
        <source>The system keyring refused to store the sign-in, so nothing was added. Unlock or set up the keyring and try again.</source>
        <translation>システムのキーリングがサインインの保存を拒否したため、何も追加されませんでした。キーリングのロックを解除するか設定してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>The account row this sign-in was bound to no longer exists.</source>
        <translation>このサインインの対象だったアカウントはもう存在しません。</translation>
    </message>
    <message>
        <source>Could not save the Google account row.</source>
        <translation>Google アカウントを保存できませんでした。</translation>
    </message>
    <message>
        <source>Could not save the Microsoft account row.</source>
        <translation>Microsoft アカウントを保存できませんでした。</translation>
    </message>
    <message>
        <source>Preparing to share…</source>
        <translation>共有の準備中…</translation>
    </message>
    <message>
        <source>Share…</source>
        <translation>共有…</translation>
    </message>
    <message>
        <source>Share Calendar</source>
        <translation>カレンダーを共有</translation>
    </message>
    <message>
        <source>Sign in to Velmora to share calendars.</source>
        <translation>カレンダーを共有するには Velmora にサインインしてください。</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare calendar</source>
        <translation>カレンダーを準備できませんでした</translation>
    </message>
    <message>
        <source>Sharing: %1</source>
        <translation>共有: %1</translation>
    </message>
    <message>
        <source>People you share with see the same events and changes you do. Sharing doesn&apos;t merge calendars; they keep their own calendar list.</source>
        <translation>共有相手にはあなたと同じ予定と変更が表示されます。共有してもカレンダーは統合されず、それぞれ自分のカレンダー一覧を保ちます。</translation>
    </message>
    <message>
        <source>Shared with</source>
        <translation>共有相手</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>ユーザーを追加</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>まだ誰とも共有していません。</translation>
    </message>
    <message>
        <source>Add family members or teammates to your Velmora group first, then come back here to share calendars with them.</source>
        <translation>まず家族やチームのメンバーを Velmora グループに追加してから、ここに戻ってカレンダーを共有してください。</translation>
    </message>
    <message>
        <source>Everyone in your group already has access</source>
        <translation>グループの全員がすでにアクセスできます</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>アクセスを削除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Couldn&apos;t share calendar</source>
        <translation>カレンダーを共有できませんでした</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove person</source>
        <translation>ユーザーを削除できませんでした</translation>
    </message>
    <message>
        <source>Stop sharing?</source>
        <translation>共有を停止しますか?</translation>
    </message>
    <message>
        <source>%1 will no longer see this calendar&apos;s events on any of their devices. Continue?</source>
        <translation>%1 はどのデバイスでもこのカレンダーの予定を見られなくなります。続行しますか?</translation>
    </message>
    <message>
        <source>%1 · from another device, not connected yet</source>
        <translation>%1 · 別のデバイスから、未接続</translation>
    </message>
    <message>
        <source>%1 · removed on another device, holds unsent changes</source>
        <translation>%1 · 別のデバイスで削除済み、未送信の変更あり</translation>
    </message>
    <message>
        <source>Connect…</source>
        <translation>接続…</translation>
    </message>
    <message>
        <source>(no server)</source>
        <translation>(サーバーなし)</translation>
    </message>
    <message>
        <source>(no user name)</source>
        <translation>(ユーザー名なし)</translation>
    </message>
    <message>
        <source>Connect Account</source>
        <translation>アカウントの接続</translation>
    </message>
    <message>
        <source>Connect to %1 as %2?</source>
        <translation>%2 として %1 に接続しますか?</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Answer which Velmora account this device uses before sharing calendars.</source>
        <translation>カレンダーを共有する前に、このデバイスで使う Velmora アカウントを選んでください。</translation>
    </message>
    <message>
        <source>Connect to %1 as %2? Your password will also be sent to %3.</source>
        <translation>%2 として %1 に接続しますか? パスワードは %3 にも送信されます。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: the account&apos;s password could not be read from the system keyring, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>「%1」は削除されませんでした。システムのキーリングからアカウントのパスワードを読み取れなかったため、サーバーには何も送信されていません。カレンダーはそのままです。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted on the server: %2.

The calendar still exists on the server and stays here; it keeps syncing.</source>
        <translation>「%1」をサーバー上で削除できませんでした: %2。

カレンダーはサーバー上に残っており、ここにも残ります。同期は続きます。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not deleted: its account changed while the password was read, so nothing was sent to the server. The calendar stays as it was.</source>
        <translation>「%1」は削除されませんでした。パスワードの読み取り中にアカウントが変更されたため、サーバーには何も送信されていません。カレンダーはそのまま残ります。</translation>
    </message>
    <message>
        <source>%1 · password needed: no system keyring (Secret Service) is available to keep it</source>
        <translation>%1 · パスワードが必要です: 保存できるシステムのキーリング（Secret Service）がありません</translation>
    </message>
</context>
<context>
    <name>ManageTemplatesDialog</name>
    <message>
        <source>Event Templates</source>
        <translation>予定のテンプレート</translation>
    </message>
    <message>
        <source>Templates pre-fill the new-event form. Double-click to edit.</source>
        <translation>テンプレートは新しい予定のフォームにあらかじめ入力されます。ダブルクリックで編集します。</translation>
    </message>
    <message>
        <source>Add…</source>
        <translation>追加…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(タイトルなし)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Could not save the template.</source>
        <translation>テンプレートを保存できませんでした。</translation>
    </message>
    <message>
        <source>Delete template?</source>
        <translation>テンプレートを削除しますか?</translation>
    </message>
    <message>
        <source>Delete the template &quot;%1&quot;? Events already created from it are unaffected.</source>
        <translation>テンプレート「%1」を削除しますか? 作成済みの予定には影響しません。</translation>
    </message>
    <message>
        <source>No templates yet. Add one to pre-fill the new-event form.</source>
        <translation>テンプレートはまだありません。追加すると新しい予定のフォームに事前入力されます。</translation>
    </message>
</context>
<context>
    <name>ManageViewsDialog</name>
    <message>
        <source>Manage Calendar Groups</source>
        <translation>カレンダーグループの管理</translation>
    </message>
    <message>
        <source>Calendar Groups</source>
        <translation>カレンダーグループ</translation>
    </message>
    <message>
        <source>Drag a row to change the order groups appear in the picker. Use Edit to change which calendars a group includes, or Delete to remove a group.</source>
        <translation>行をドラッグすると、選択メニューでのグループの順番が変わります。グループに含めるカレンダーを変えるには「編集」、グループを削除するには「削除」を使います。</translation>
    </message>
    <message>
        <source>Add group…</source>
        <translation>グループを追加…</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>(no groups yet)</source>
        <translation>（まだグループはありません）</translation>
    </message>
    <message>
        <source>Built-in group</source>
        <translation>組み込みのグループ</translation>
    </message>
    <message>
        <source>&quot;All Calendars&quot; is the fallback group. It can be renamed but not deleted.</source>
        <translation>「すべてのカレンダー」は既定のグループです。名前は変えられますが、削除はできません。</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>グループを削除しますか?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>「%1」を削除しますか? あとで作り直せます。</translation>
    </message>
</context>
<context>
    <name>Microsoft::AuthService</name>
    <message>
        <source>Microsoft OAuth credentials are not configured in this build. See .env.example.</source>
        <translation>このビルドでは Microsoft の OAuth 認証情報が設定されていません。.env.example を参照してください。</translation>
    </message>
    <message>
        <source>Could not bind a local port for the Microsoft sign-in callback: %1</source>
        <translation>Microsoft サインインの応答用にローカルポートを開けませんでした: %1</translation>
    </message>
    <message>
        <source>Could not launch the system browser for Microsoft sign-in.</source>
        <translation>Microsoft サインイン用のシステムブラウザーを起動できませんでした。</translation>
    </message>
    <message>
        <source>Microsoft denied the sign-in: %1</source>
        <translation>Microsoft がサインインを拒否しました: %1</translation>
    </message>
    <message>
        <source>Microsoft did not return an authorization code.</source>
        <translation>Microsoft は認可コードを返しませんでした。</translation>
    </message>
    <message>
        <source>Microsoft did not return an access token.</source>
        <translation>Microsoft はアクセストークンを返しませんでした。</translation>
    </message>
    <message>
        <source>Microsoft did not return a refresh token. Verify offline_access is in the scopes configured for this app.</source>
        <translation>Microsoft はリフレッシュトークンを返しませんでした。このアプリに設定されたスコープに offline_access が含まれているか確認してください。</translation>
    </message>
    <message>
        <source>Microsoft OAuth credentials are not configured.</source>
        <translation>Microsoft の OAuth 認証情報が設定されていません。</translation>
    </message>
    <message>
        <source>Microsoft&apos;s response had no access_token.</source>
        <translation>Microsoft の応答に access_token がありませんでした。</translation>
    </message>
</context>
<context>
    <name>Microsoft::CalendarClient</name>
    <message>
        <source>No Microsoft access token available.</source>
        <translation>Microsoft のアクセストークンがありません。</translation>
    </message>
    <message>
        <source>Microsoft rejected /me/calendars (HTTP %1): %2</source>
        <translation>Microsoft が /me/calendars を拒否しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft rejected events list (HTTP %1): %2</source>
        <translation>Microsoft が予定一覧を拒否しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft sent a page link to another server; the listing was stopped.</source>
        <translation>Microsoft が別のサーバーへのページリンクを送ってきたため、一覧を中止しました。</translation>
    </message>
    <message>
        <source>Microsoft&apos;s event listing did not come to an end; it was stopped.</source>
        <translation>Microsoft の予定一覧が終わらなかったため、中止しました。</translation>
    </message>
    <message>
        <source>Microsoft rejected the occurrences of a series (HTTP %1): %2</source>
        <translation>Microsoft が繰り返しの各回を拒否しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>No Microsoft access token.</source>
        <translation>Microsoft のアクセストークンがありません。</translation>
    </message>
    <message>
        <source>Microsoft rejected events.insert: %1</source>
        <translation>Microsoft が events.insert を拒否しました: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.update: %1</source>
        <translation>Microsoft が events.update を拒否しました: %1</translation>
    </message>
    <message>
        <source>Microsoft rejected events.delete: %1</source>
        <translation>Microsoft が events.delete を拒否しました: %1</translation>
    </message>
    <message>
        <source>Microsoft refused the response (HTTP %1).</source>
        <translation>Microsoft が返信を拒否しました (HTTP %1)。</translation>
    </message>
    <message>
        <source>Microsoft could not read the event (HTTP %1): %2</source>
        <translation>Microsoft は予定を読み取れませんでした (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Microsoft has no occurrence of this series at that time.</source>
        <translation>Microsoft にはその時刻にこの繰り返しの回がありません。</translation>
    </message>
    <message>
        <source>Microsoft&apos;s calendar list did not come to an end; it was stopped.</source>
        <translation>Microsoft のカレンダー一覧が終わらないため、停止しました。</translation>
    </message>
</context>
<context>
    <name>Microsoft::SyncClient</name>
    <message>
        <source>No saved Microsoft credentials. Sign in again.</source>
        <translation>保存された Microsoft の認証情報がありません。もう一度サインインしてください。</translation>
    </message>
    <message>
        <source>Microsoft token refresh failed: %1</source>
        <translation>Microsoft のトークンを更新できませんでした: %1</translation>
    </message>
    <message>
        <source>Microsoft accounts can&apos;t take back a response. Accept, decline, or answer tentatively instead.</source>
        <translation>Microsoft アカウントでは返答を取り消せません。承諾、辞退、または仮承諾で返答してください。</translation>
    </message>
    <message>
        <source>Microsoft can&apos;t hold this event&apos;s repeat rule; the change waits on this device.</source>
        <translation>Microsoft はこの予定の繰り返しルールを保存できません。変更はこのデバイスで保留されます。</translation>
    </message>
</context>
<context>
    <name>MonthGridWidget</name>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n 件</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>Starting now (%1)</source>
        <translation>まもなく開始 (%1)</translation>
    </message>
    <message>
        <source>In %1 minutes (%2)</source>
        <translation>%1 分後 (%2)</translation>
    </message>
    <message>
        <source>In %1h (%2)</source>
        <translation>%1 時間後 (%2)</translation>
    </message>
    <message>
        <source>Tomorrow at %1</source>
        <translation>明日 %1</translation>
    </message>
    <message>
        <source>Starts today</source>
        <translation>今日開始</translation>
    </message>
    <message>
        <source>Starts soon</source>
        <translation>まもなく開始</translation>
    </message>
    <message>
        <source>Starts now (%1)</source>
        <translation>今すぐ開始 (%1)</translation>
    </message>
    <message>
        <source>Starts soon (%1)</source>
        <translation>まもなく開始 (%1)</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>今日が期限</translation>
    </message>
    <message>
        <source>Due soon</source>
        <translation>まもなく期限</translation>
    </message>
    <message>
        <source>Due now (%1)</source>
        <translation>期限です (%1)</translation>
    </message>
    <message>
        <source>Due soon (%1)</source>
        <translation>まもなく期限 (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Test reminder</source>
        <translation>テスト リマインダー</translation>
    </message>
    <message>
        <source>If you can see this, your desktop notifications are wired up correctly. Real reminders look just like this one.</source>
        <translation>これが表示されていれば、デスクトップ通知は正しく設定されています。実際のリマインダーもこのように表示されます。</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>OAuthProgressDialog</name>
    <message>
        <source>Sign in to %1</source>
        <translation>%1 にサインイン</translation>
    </message>
    <message>
        <source>Continue sign-in in your browser</source>
        <translation>ブラウザーでサインインを続けてください</translation>
    </message>
    <message>
        <source>Velmora Calendar opened your default browser to sign in to %1. Once you finish there, the app will pick up automatically.

If your browser didn&apos;t open, or you closed the tab by mistake, click Cancel and try again.</source>
        <translation>Velmora Calendar は %1 にサインインするために既定のブラウザーを開きました。ブラウザーでの操作が終わると、アプリが自動的に続行します。

ブラウザーが開かなかった場合や、誤ってタブを閉じた場合は、キャンセルを押してもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>OAuthSignIn</name>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>サインインはキャンセルされました。</translation>
    </message>
    <message>
        <source>Token exchange failed (HTTP %1): %2</source>
        <translation>トークンの交換に失敗しました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>Token refresh failed (HTTP %1): %2</source>
        <translation>トークンの更新に失敗しました (HTTP %1): %2</translation>
    </message>
</context>
<context>
    <name>ObjectLocation</name>
    <message>
        <source>The calendar has no valid address.</source>
        <translation>カレンダーに有効なアドレスがありません。</translation>
    </message>
    <message>
        <source>The stored address %1 is not inside the calendar %2.</source>
        <translation>保存されたアドレス %1 はカレンダー %2 の中にありません。</translation>
    </message>
</context>
<context>
    <name>PdfExportDialog</name>
    <message numerus="yes">
        <source>%1  →  %2  ·  %n event(s)</source>
        <translation>
            <numerusform>%1  →  %2  ·  %n 件の予定</numerusform>
        </translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Export Agenda PDF</source>
        <translation>予定表を PDF に書き出す</translation>
    </message>
    <message>
        <source>Velmora Calendar — Agenda</source>
        <translation>Velmora Calendar — 予定表</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>タイトル(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>開始(&amp;F):</translation>
    </message>
    <message>
        <source>T&amp;o:</source>
        <translation>終了(&amp;O):</translation>
    </message>
    <message>
        <source>Events use the active View&apos;s calendars, filtered through your current filter rules — the PDF mirrors what&apos;s on screen.</source>
        <translation>予定は有効なグループのカレンダーから、現在のフィルタールールを通して取得されます。PDF は画面の表示と同じ内容になります。</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>PDF を保存…</translation>
    </message>
    <message>
        <source>Range invalid</source>
        <translation>期間が正しくありません</translation>
    </message>
    <message>
        <source>The end date is before the start date.</source>
        <translation>終了日が開始日より前です。</translation>
    </message>
    <message>
        <source>Save Agenda PDF</source>
        <translation>予定表の PDF を保存</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>PDF ドキュメント (*.pdf)</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the PDF</source>
        <translation>PDF を書き込めませんでした</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>書き出しました</translation>
    </message>
    <message numerus="yes">
        <source>Wrote %n event(s) to %1.</source>
        <translation>
            <numerusform>%n 件の予定を %1 に書き出しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>The PDF could not be started.</source>
        <translation>PDF を開始できませんでした。</translation>
    </message>
    <message>
        <source>The PDF could not be completed.</source>
        <translation>PDF を完成できませんでした。</translation>
    </message>
</context>
<context>
    <name>ProviderSync</name>
    <message>
        <source>Parent account missing</source>
        <translation>所属するアカウントがありません</translation>
    </message>
    <message>
        <source>The system keyring did not store the renewed sign-in.</source>
        <translation>システムのキーリングが更新されたサインインを保存しませんでした。</translation>
    </message>
    <message>
        <source>The calendar&apos;s changes could not be listed: its full listing expired at once.</source>
        <translation>カレンダーの変更を取得できませんでした。全件の一覧がすぐに期限切れになりました。</translation>
    </message>
    <message>
        <source>The calendar&apos;s events could not be saved.</source>
        <translation>カレンダーの予定を保存できませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) failed to save locally; will retry next sync.</source>
        <translation>
            <numerusform>%n 件の予定をこの端末に保存できませんでした。次回の同期で再試行します。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) could not be sent to %1: %2</source>
        <translation>
            <numerusform>%n 件の変更を %1 に送信できませんでした: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) on the server were replaced by yours</source>
        <translation>
            <numerusform>サーバー上の %n 件の変更があなたの変更で置き換えられました</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was deleted on the server; your changes put it back.</source>
        <translation>「%1」はサーバー上で削除されていましたが、あなたの変更で元に戻されました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server, so it was not deleted.</source>
        <translation>「%1」はサーバー上で変更されたため、削除されませんでした。</translation>
    </message>
    <message>
        <source>The system keyring did not answer, so the saved sign-in could not be read. Sync again once the keyring answers.</source>
        <translation>システムのキーリングが応答しなかったため、保存されたサインイン情報を読み取れませんでした。キーリングが応答したら再度同期してください。</translation>
    </message>
    <message>
        <source>The system keyring is locked, so the saved sign-in could not be read. Unlock it and sync again.</source>
        <translation>システムのキーリングがロックされているため、保存されたサインイン情報を読み取れませんでした。ロックを解除して再度同期してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while it was being deleted; the next sync tries again.</source>
        <translation>「%1」は削除中にサーバー上で再び変更されました。次回の同期で再試行します。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on the server again while your change was being sent; the next sync tries again.</source>
        <translation>「%1」は変更の送信中にサーバー上で再び変更されました。次回の同期で再試行します。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No release notes available for %1 %2</source>
        <translation>%1 %2 のリリースノートはありません</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>アップデートを確認しています…</translation>
    </message>
    <message>
        <source>%1 is up to date (version %2)</source>
        <translation>%1 は最新です（バージョン %2）</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>アップデートの確認に失敗しました: %1</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>リリースノートを読み込んでいます…</translation>
    </message>
    <message>
        <source>Join Microsoft Teams Meeting</source>
        <translation>Microsoft Teams 会議に参加</translation>
    </message>
    <message>
        <source>first</source>
        <translation>第1</translation>
    </message>
    <message>
        <source>second</source>
        <translation>第2</translation>
    </message>
    <message>
        <source>third</source>
        <translation>第3</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>第4</translation>
    </message>
    <message>
        <source>fifth</source>
        <translation>第5</translation>
    </message>
    <message>
        <source>last</source>
        <translation>最終</translation>
    </message>
    <message>
        <source>second-to-last</source>
        <translation>最後から2番目の</translation>
    </message>
    <message>
        <source>%1th-from-last</source>
        <translation>最後から%1番目の</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>Repeats daily</source>
        <translation>毎日繰り返し</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>%1日ごと</translation>
    </message>
    <message>
        <source>Repeats weekly</source>
        <translation>毎週繰り返し</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>%1週間ごと</translation>
    </message>
    <message>
        <source>Repeats monthly</source>
        <translation>毎月繰り返し</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>%1か月ごと</translation>
    </message>
    <message>
        <source>Repeats yearly</source>
        <translation>毎年繰り返し</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>%1年ごと</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>on the %1 %2</source>
        <translation>%1%2曜日</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>%1</translation>
    </message>
    <message numerus="yes">
        <source>%n time(s)</source>
        <translation>
            <numerusform>%n回</numerusform>
        </translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>%1まで</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>予定の時刻</translation>
    </message>
    <message>
        <source>%1 min before</source>
        <translation>%1分前</translation>
    </message>
    <message numerus="yes">
        <source>+%n more</source>
        <translation>
            <numerusform>+%n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>↳ subtask</source>
        <translation>↳ サブタスク</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>明日</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨日</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>よろしいですか?</translation>
    </message>
    <message>
        <source>Type DELETE to permanently delete &quot;%1&quot;. This cannot be undone.</source>
        <translation>「%1」を完全に削除するには DELETE と入力してください。元に戻すことはできません。</translation>
    </message>
    <message>
        <source>Type DELETE</source>
        <translation>DELETE と入力</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>完全に削除</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; and all of its events?</source>
        <translation>「%1」とそのすべての予定を削除しますか?</translation>
    </message>
    <message numerus="yes">
        <source>This calendar contains %n event(s).</source>
        <translation>
            <numerusform>このカレンダーには %n 件の予定があります。</numerusform>
        </translation>
    </message>
    <message>
        <source>This will delete the calendar from the CalDAV server for everyone with access.</source>
        <translation>アクセスできるすべての人について、カレンダーが CalDAV サーバーから削除されます。</translation>
    </message>
    <message>
        <source>Delete Calendar?</source>
        <translation>カレンダーを削除しますか?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>5 minutes before</source>
        <translation>5分前</translation>
    </message>
    <message>
        <source>10 minutes before</source>
        <translation>10分前</translation>
    </message>
    <message>
        <source>15 minutes before</source>
        <translation>15分前</translation>
    </message>
    <message>
        <source>30 minutes before</source>
        <translation>30分前</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1時間前</translation>
    </message>
    <message>
        <source>2 hours before</source>
        <translation>2時間前</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1日前</translation>
    </message>
    <message>
        <source>2 days before</source>
        <translation>2日前</translation>
    </message>
    <message>
        <source>1 week before</source>
        <translation>1週間前</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1分前</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1時間前</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1日前</translation>
    </message>
    <message>
        <source>Going</source>
        <translation>参加</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>欠席</translation>
    </message>
    <message>
        <source>Maybe</source>
        <translation>未定</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>委任</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>未回答</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n日前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n時間前</numerusform>
        </translation>
    </message>
    <message>
        <source>The calendar is removed from this device only; it stays on its server.</source>
        <translation>カレンダーはこのデバイスからのみ削除されます。サーバー上には残ります。</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>カレンダー</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation>出席者</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>テンプレート名</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>所要時間</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>開始日</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>期限</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先度</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>カテゴリ</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>There is nothing to add.</source>
        <translation>追加する内容がありません。</translation>
    </message>
    <message>
        <source>The text names a time or date that does not exist.</source>
        <translation>存在しない時刻または日付が含まれています。</translation>
    </message>
    <message>
        <source>No calendar can take the item.</source>
        <translation>この項目を追加できるカレンダーがありません。</translation>
    </message>
    <message>
        <source>The item could not be saved.</source>
        <translation>項目を保存できませんでした。</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>「%1」を作成</translation>
    </message>
</context>
<context>
    <name>QuickAddDialog</name>
    <message>
        <source>Quick Add</source>
        <translation>クイック追加</translation>
    </message>
    <message>
        <source>Type an event or reminder in plain English.</source>
        <translation>予定やリマインダーを英語の普通の文で入力してください。</translation>
    </message>
    <message>
        <source>e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>例: 「lunch Thursday 1pm」</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the date or time.</source>
        <translation>日付または時刻を読み取れませんでした。</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>To-do</source>
        <translation>ToDo</translation>
    </message>
    <message>
        <source>No due date</source>
        <translation>期限なし</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>予定</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>Couldn&apos;t save event</source>
        <translation>予定を保存できませんでした</translation>
    </message>
</context>
<context>
    <name>RecurrenceEditDialog</name>
    <message>
        <source>Recurrence</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>This rule was made in another app and is kept as it is.</source>
        <translation>このルールは別のアプリで作成されたため、そのまま保持されます。</translation>
    </message>
    <message>
        <source>Replace…</source>
        <translation>置き換え…</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>毎日</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>毎週</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>毎月</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>毎年</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>頻度</translation>
    </message>
    <message>
        <source>On day of the month</source>
        <translation>日付で指定</translation>
    </message>
    <message>
        <source>of every month</source>
        <translation>日（毎月）</translation>
    </message>
    <message>
        <source>On the nth weekday</source>
        <translation>第n曜日で指定</translation>
    </message>
    <message>
        <source>first</source>
        <translation>第1</translation>
    </message>
    <message>
        <source>second</source>
        <translation>第2</translation>
    </message>
    <message>
        <source>third</source>
        <translation>第3</translation>
    </message>
    <message>
        <source>fourth</source>
        <translation>第4</translation>
    </message>
    <message>
        <source>last</source>
        <translation>最終</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>月曜日</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>火曜日</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>水曜日</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>木曜日</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>金曜日</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>土曜日</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>日曜日</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>After</source>
        <translation>回数</translation>
    </message>
    <message>
        <source>occurrences</source>
        <translation>回</translation>
    </message>
    <message>
        <source>On</source>
        <translation>終了日</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>終了</translation>
    </message>
    <message numerus="yes">
        <source>Every %n day(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>%n日ごと</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n week(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>%n週間ごと</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n month(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>%nか月ごと</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every %n year(s)</source>
        <comment>repeat interval; the number is the number box</comment>
        <translation>
            <numerusform>%n年ごと</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecurringEditScopeDialog</name>
    <message>
        <source>Edit Recurring Event</source>
        <translation>繰り返しの予定を編集</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>「%1」を編集</translation>
    </message>
    <message>
        <source>This event repeats. Apply your changes to:</source>
        <translation>この予定は繰り返します。変更の適用先:</translation>
    </message>
    <message>
        <source>This event only</source>
        <translation>この予定のみ</translation>
    </message>
    <message>
        <source>Only this occurrence is changed; the rest of the series stays as it was.</source>
        <translation>この回だけを変更します。シリーズの他の回はそのままです。</translation>
    </message>
    <message>
        <source>This and following events</source>
        <translation>この予定と以降の予定</translation>
    </message>
    <message>
        <source>This occurrence and every later one inherit the change. Past occurrences keep their original times.</source>
        <translation>この回とそれ以降のすべての回に変更が適用されます。過去の回は元の時刻のままです。</translation>
    </message>
    <message>
        <source>All events in the series</source>
        <translation>シリーズのすべての予定</translation>
    </message>
    <message>
        <source>The master event shifts; every occurrence — past and future — moves with it.</source>
        <translation>元の予定がずれ、過去も未来もすべての回が一緒に移動します。</translation>
    </message>
    <message>
        <source>Delete Recurring Event</source>
        <translation>繰り返しの予定を削除</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>「%1」を削除</translation>
    </message>
    <message>
        <source>This event repeats. Delete (you can undo with %1):</source>
        <translation>この予定は繰り返します。削除する範囲（%1 で元に戻せます）:</translation>
    </message>
    <message>
        <source>Only this occurrence is deleted; the rest of the series stays.</source>
        <translation>この回だけを削除します。シリーズの残りはそのままです。</translation>
    </message>
    <message>
        <source>This occurrence and every later one are deleted; earlier ones stay.</source>
        <translation>この回とそれ以降をすべて削除します。それより前の回は残ります。</translation>
    </message>
    <message>
        <source>The whole series is deleted, past and future occurrences alike.</source>
        <translation>過去・未来を問わず、シリーズ全体を削除します。</translation>
    </message>
</context>
<context>
    <name>RemindersPane</name>
    <message>
        <source>Reminders</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Delete all completed reminders</source>
        <translation>完了したリマインダーをすべて削除</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Show completed reminders</source>
        <translation>完了したリマインダーを表示</translation>
    </message>
    <message>
        <source>No reminders yet</source>
        <translation>リマインダーはまだありません</translation>
    </message>
    <message>
        <source>Add a reminder to get a nudge at the time you set.</source>
        <translation>リマインダーを追加すると、設定した時刻にお知らせします。</translation>
    </message>
    <message>
        <source>+ New Reminder</source>
        <translation>+ 新しいリマインダー</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>期限切れ</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>今後</translation>
    </message>
    <message>
        <source>No date</source>
        <translation>日付なし</translation>
    </message>
    <message>
        <source>Clear completed reminders?</source>
        <translation>完了したリマインダーを消去しますか?</translation>
    </message>
    <message numerus="yes">
        <source>Delete all %n completed reminder(s)? This cannot be undone.</source>
        <translation>
            <numerusform>完了したリマインダー %n 件をすべて削除しますか?元に戻せません。</numerusform>
        </translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>カレンダーがありません</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>先にカレンダーを作成してください。</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>未完了にする</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>完了にする</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete reminder?</source>
        <translation>リマインダーを削除しますか?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>「%1」を削除しますか?元に戻せません。</translation>
    </message>
</context>
<context>
    <name>RestTransport</name>
    <message numerus="yes">
        <source>The server did not answer within %n seconds.</source>
        <translation>
            <numerusform>サーバーが %n 秒以内に応答しませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>The server&apos;s reply was larger than %1 MB; it was not read.</source>
        <translation>サーバーの応答が %1 MB を超えたため、読み込みませんでした。</translation>
    </message>
</context>
<context>
    <name>RruleFormat</name>
    <message>
        <source>Mon</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>火</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>水</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>木</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>金</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>土</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>日</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Search events by title, location, or notes…</source>
        <translation>タイトル、場所、メモで予定を検索…</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>期間:</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>すべての期間</translation>
    </message>
    <message>
        <source>Past 30 days</source>
        <translation>過去 30 日</translation>
    </message>
    <message>
        <source>Past 90 days</source>
        <translation>過去 90 日</translation>
    </message>
    <message>
        <source>Next 30 days</source>
        <translation>今後 30 日</translation>
    </message>
    <message>
        <source>Next 12 months</source>
        <translation>今後 12 か月</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>カレンダー</translation>
    </message>
    <message>
        <source>Type to search.</source>
        <translation>入力すると検索します。</translation>
    </message>
    <message>
        <source>Keep typing…</source>
        <translation>続けて入力してください…</translation>
    </message>
    <message numerus="yes">
        <source>%n result(s).</source>
        <translation>
            <numerusform>%n 件の結果。</numerusform>
        </translation>
    </message>
    <message>
        <source>No matches in this range.</source>
        <translation>この期間に一致するものはありません。</translation>
    </message>
    <message>
        <source>%1 (all day)</source>
        <translation>%1 (終日)</translation>
    </message>
    <message>
        <source>%1, %2 – %3</source>
        <translation>%1、%2 – %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
</context>
<context>
    <name>ServiceAccountControls</name>
    <message>
        <source>Signed in to Velmora</source>
        <translation>Velmora にサインインしました</translation>
    </message>
    <message>
        <source>Velmora sign-in failed: %1</source>
        <translation>Velmora へのサインインに失敗しました: %1</translation>
    </message>
    <message>
        <source>Signed out of Velmora</source>
        <translation>Velmora からサインアウトしました</translation>
    </message>
    <message>
        <source>Signed in to Velmora as %1</source>
        <translation>%1 として Velmora にサインインしました</translation>
    </message>
    <message>
        <source>Manage your account</source>
        <translation>アカウントを管理</translation>
    </message>
    <message>
        <source>Sign in or sign up</source>
        <translation>サインインまたは登録</translation>
    </message>
    <message>
        <source>The earlier Velmora calendars could not be removed; nothing was synced.</source>
        <translation>以前の Velmora カレンダーを削除できませんでした。何も同期されていません。</translation>
    </message>
    <message>
        <source>Velmora Account</source>
        <translation>Velmora アカウント</translation>
    </message>
</context>
<context>
    <name>ServiceUserQuestion</name>
    <message>
        <source>another account</source>
        <translation>別のアカウント</translation>
    </message>
    <message>
        <source>You signed in to Velmora as %1, but the Velmora calendars on this computer belong to %2.</source>
        <translation>%1 として Velmora にサインインしましたが、このコンピューターの Velmora カレンダーは %2 のものです。</translation>
    </message>
    <message>
        <source>Continue as %1 removes the Velmora calendars of %2 and the events of your Personal calendar from this computer, then syncs the calendars of %1. Sign out keeps everything as it is.</source>
        <translation>%1 として続行すると、%2 の Velmora カレンダーと個人用カレンダーの予定がこのコンピューターから削除され、その後 %1 のカレンダーが同期されます。サインアウトすると、すべてそのまま残ります。</translation>
    </message>
    <message>
        <source>Another Velmora Account</source>
        <translation>別の Velmora アカウント</translation>
    </message>
    <message>
        <source>Continue as %1</source>
        <translation>%1 として続行</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>サインアウト</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外観</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>テーマ(&amp;T)</translation>
    </message>
    <message>
        <source>Use default</source>
        <translation>既定に戻す</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>アクセントカラー</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>大</translation>
    </message>
    <message>
        <source>X-Large</source>
        <translation>特大</translation>
    </message>
    <message>
        <source>&amp;Font size</source>
        <translation>フォントサイズ(&amp;F)</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>カレンダー</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>システムの既定</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>月曜日</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>火曜日</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>水曜日</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>木曜日</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>金曜日</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>土曜日</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>日曜日</translation>
    </message>
    <message>
        <source>Week starts on</source>
        <translation>週の開始日</translation>
    </message>
    <message>
        <source>to</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Workday hours</source>
        <translation>勤務時間</translation>
    </message>
    <message>
        <source>Show week numbers in mini-cal</source>
        <translation>ミニカレンダーに週番号を表示</translation>
    </message>
    <message>
        <source>Default for new events</source>
        <translation>新しい予定の既定</translation>
    </message>
    <message>
        <source>Default for new tasks</source>
        <translation>新しいタスクの既定</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>12-hour (1:30 PM)</source>
        <translation>12時間制 (1:30 PM)</translation>
    </message>
    <message>
        <source>24-hour (13:30)</source>
        <translation>24時間制 (13:30)</translation>
    </message>
    <message>
        <source>Time format</source>
        <translation>時刻の形式</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>天気</translation>
    </message>
    <message>
        <source>Show weather in calendar headers</source>
        <translation>カレンダーの見出しに天気を表示</translation>
    </message>
    <message>
        <source>Configure location and units…</source>
        <translation>場所と単位を設定…</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>起動</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>ログイン時に開く</translation>
    </message>
    <message>
        <source>Launch Velmora Calendar to the system tray when you log in so calendars keep syncing without you needing to open the window.</source>
        <translation>ログイン時に Velmora Calendar をシステムトレイで起動し、ウィンドウを開かなくてもカレンダーの同期を続けます。</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>閉じるとトレイに格納</translation>
    </message>
    <message>
        <source>When enabled, clicking the window&apos;s close button hides the window to the system tray instead of quitting. Use File → Quit to actually exit.</source>
        <translation>有効にすると、ウィンドウの閉じるボタンで終了せずにシステムトレイに隠れます。終了するには ファイル → 終了 を使います。</translation>
    </message>
    <message>
        <source>Start minimized to tray</source>
        <translation>トレイに最小化して起動</translation>
    </message>
    <message>
        <source>Launch directly to the tray without showing the window — pair with Open at login for a fully background-running app.</source>
        <translation>ウィンドウを表示せずにトレイで直接起動します。「ログイン時に開く」と組み合わせると完全にバックグラウンドで動作します。</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>タスク</translation>
    </message>
    <message>
        <source>Ask me each time</source>
        <translation>毎回確認する</translation>
    </message>
    <message>
        <source>Create a new event from the task</source>
        <translation>タスクから新しい予定を作成</translation>
    </message>
    <message>
        <source>Set the task&apos;s start date</source>
        <translation>タスクの開始日を設定</translation>
    </message>
    <message>
        <source>Set the task&apos;s due date</source>
        <translation>タスクの期限を設定</translation>
    </message>
    <message>
        <source>When you drag a task from the Tasks pane onto the calendar, Velmora can create a new event from it, fill in the task&apos;s start or due date based on where you dropped it, or ask you each time.</source>
        <translation>タスク欄からカレンダーにタスクをドラッグすると、Velmora はそこから新しい予定を作成するか、ドロップした位置に応じてタスクの開始日または期限を設定するか、毎回確認します。</translation>
    </message>
    <message>
        <source>Drop a task onto the calendar:</source>
        <translation>タスクをカレンダーにドロップしたとき:</translation>
    </message>
    <message>
        <source>Cross-device sync</source>
        <translation>デバイス間の同期</translation>
    </message>
    <message>
        <source>Pick what syncs through your Velmora account to your other devices. Calendar events from Google, Microsoft, and CalDAV servers sync directly with those services and aren&apos;t affected by these toggles.</source>
        <translation>Velmora アカウントを通じて他のデバイスと同期する項目を選びます。Google、Microsoft、CalDAV サーバーの予定はそれぞれのサービスと直接同期され、これらの設定の影響を受けません。</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Calendar groups</source>
        <translation>カレンダーグループ</translation>
    </message>
    <message>
        <source>Event templates</source>
        <translation>予定のテンプレート</translation>
    </message>
    <message>
        <source>App preferences (theme, time format, etc.)</source>
        <translation>アプリの設定 (テーマ、時刻の形式など)</translation>
    </message>
    <message>
        <source>Account credentials (CalDAV servers and tokens)</source>
        <translation>アカウントの認証情報 (CalDAV サーバーとトークン)</translation>
    </message>
    <message>
        <source>CalDAV usernames and app passwords ride alongside the rest of the bucket so a new device picks up your servers without re-entering credentials.</source>
        <translation>CalDAV のユーザー名とアプリパスワードも他のデータと一緒に送られるため、新しいデバイスで資格情報を入力し直さずにサーバーを利用できます。</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>今すぐ同期</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Sign in to your Velmora account to start syncing.</source>
        <translation>同期を始めるには Velmora アカウントにサインインしてください。</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>同期中…</translation>
    </message>
    <message>
        <source>(use first available)</source>
        <translation>(最初に使えるものを使用)</translation>
    </message>
    <message>
        <source>(use last calendar)</source>
        <translation>(前回のカレンダーを使用)</translation>
    </message>
    <message>
        <source>Up to date</source>
        <translation>最新の状態</translation>
    </message>
    <message>
        <source>Sync failed; will retry.</source>
        <translation>同期に失敗しました。再試行します。</translation>
    </message>
    <message>
        <source>Sign-in expired. Please sign in again.</source>
        <translation>サインインの有効期限が切れました。もう一度サインインしてください。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save your preferences.</source>
        <translation>設定を保存できませんでした。</translation>
    </message>
    <message>
        <source>Custom accent (%1). Click to change.</source>
        <translation>カスタムのアクセント (%1)。クリックして変更します。</translation>
    </message>
    <message>
        <source>Default accent (%1). Click to override.</source>
        <translation>既定のアクセント (%1)。クリックして変更します。</translation>
    </message>
    <message>
        <source>This device&apos;s settings could not be sent: %1</source>
        <translation>このデバイスの設定を送信できませんでした: %1</translation>
    </message>
    <message>
        <source>Could not change the login entry: %1 could not be written.</source>
        <translation>ログイン項目を変更できませんでした: %1 に書き込めませんでした。</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The running calendar did not answer; the command was not carried out.</source>
        <translation>実行中のカレンダーから応答がなかったため、コマンドは実行されませんでした。</translation>
    </message>
    <message>
        <source>The running calendar refused the command.</source>
        <translation>実行中のカレンダーがコマンドを拒否しました。</translation>
    </message>
    <message>
        <source>The running calendar did not answer in time; whether the command was carried out is unknown.</source>
        <translation>実行中のカレンダーが時間内に応答しませんでした。コマンドが実行されたかどうかは不明です。</translation>
    </message>
    <message>
        <source>Show today&apos;s date</source>
        <translation>今日の日付を表示</translation>
    </message>
    <message>
        <source>Open the form for a new event</source>
        <translation>新しい予定のフォームを開く</translation>
    </message>
    <message>
        <source>--quick-add TEXT</source>
        <translation>--quick-add テキスト</translation>
    </message>
    <message>
        <source>Add an event, task or reminder from one line of text</source>
        <translation>1 行のテキストから予定、タスク、リマインダーを追加</translation>
    </message>
    <message>
        <source>--ics FILE</source>
        <translation>--ics ファイル</translation>
    </message>
    <message>
        <source>Import the events of an iCalendar file</source>
        <translation>iCalendar ファイルの予定を読み込む</translation>
    </message>
    <message>
        <source>FILE.ics</source>
        <translation>ファイル.ics</translation>
    </message>
    <message>
        <source>Start without showing the window</source>
        <translation>ウィンドウを表示せずに起動</translation>
    </message>
    <message>
        <source>Show these options and exit</source>
        <translation>このオプション一覧を表示して終了</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE.ics]</source>
        <translation>使い方: %1 [オプション] [ファイル.ics]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>When the calendar is already running, the command goes to that window.</source>
        <translation>カレンダーが既に起動している場合、コマンドはそのウィンドウに送られます。</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>オプション %1 には値が必要です。</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>不明なオプション: %1</translation>
    </message>
</context>
<context>
    <name>SyncDriver</name>
    <message>
        <source>Syncing %1: %2 events…</source>
        <translation>%1 を同期中: %2 件の予定…</translation>
    </message>
    <message numerus="yes">
        <source>Discovered %n new calendar(s).</source>
        <translation>
            <numerusform>新しいカレンダーが %n 件見つかりました。</numerusform>
        </translation>
    </message>
    <message>
        <source>All caught up, nothing waiting to sync.</source>
        <translation>すべて最新です。同期待ちはありません。</translation>
    </message>
    <message>
        <source>No sync accounts configured. Add one in Calendar Accounts.</source>
        <translation>同期するアカウントが設定されていません。「カレンダーアカウント」で追加してください。</translation>
    </message>
    <message numerus="yes">
        <source>Cleared %n calendar sync token(s), running full sync…</source>
        <translation>
            <numerusform>%n 件の同期トークンを消去しました。完全同期を実行中…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: password needed</source>
        <translation>
            <numerusform>%n 件のアカウントを同期できませんでした: パスワードが必要です</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s)</source>
        <translation>
            <numerusform>%n 件の予定を同期しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Syncing %n account(s)…</source>
        <translation>
            <numerusform>%n 件のアカウントを同期中…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n task(s)</source>
        <translation>
            <numerusform>%n 件のタスクを同期しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n event(s) and %1</source>
        <translation>
            <numerusform>%n 件の予定と %1 を同期しました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n task(s)</source>
        <translation>
            <numerusform>%n 件のタスク</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n account(s) could not sync: no system keyring (Secret Service) is available to keep the password</source>
        <translation>
            <numerusform>%n 件のアカウントを同期できませんでした: パスワードを保存できるシステムのキーリング（Secret Service）がありません</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TaskDetailsPopover</name>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>明日</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨日</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>サブタスクを追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>(Untitled task)</source>
        <translation>(無題のタスク)</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>%1 priority</source>
        <translation>優先度: %1</translation>
    </message>
    <message>
        <source>(Untitled event)</source>
        <translation>(無題の予定)</translation>
    </message>
    <message>
        <source>Linked event:</source>
        <translation>リンクされた予定:</translation>
    </message>
    <message>
        <source>Linked events:</source>
        <translation>リンクされた予定:</translation>
    </message>
    <message>
        <source>Mark incomplete</source>
        <translation>未完了にする</translation>
    </message>
    <message>
        <source>Mark complete</source>
        <translation>完了にする</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>タスク</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>タスクを削除しますか？</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>「%1」を削除しますか？元に戻すことはできません。</translation>
    </message>
    <message>
        <source>Starts %1</source>
        <translation>開始 %1</translation>
    </message>
</context>
<context>
    <name>TaskDrop</name>
    <message>
        <source>Couldn&apos;t update task — see log.</source>
        <translation>タスクを更新できませんでした。ログを確認してください。</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>タスク</translation>
    </message>
    <message>
        <source>Set start date for &quot;%1&quot; to %2</source>
        <translation>「%1」の開始日を %2 に設定しました</translation>
    </message>
    <message>
        <source>Set due date for &quot;%1&quot; to %2</source>
        <translation>「%1」の期限を %2 に設定しました</translation>
    </message>
    <message>
        <source>Create event from task</source>
        <translation>タスクから予定を作成</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>開始日を設定</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>期限を設定</translation>
    </message>
</context>
<context>
    <name>TaskFormDialog</name>
    <message>
        <source>Edit Task</source>
        <translation>タスクを編集</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>新しいタスク</translation>
    </message>
    <message>
        <source>Subtasks stay in their parent task&apos;s calendar.</source>
        <translation>サブタスクは親タスクのカレンダーに残ります。</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>タスクを編集</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>新しいタスク</translation>
    </message>
    <message>
        <source>Update the task and save to apply.</source>
        <translation>タスクを更新し、保存して適用します。</translation>
    </message>
    <message>
        <source>Drop a quick to-do; due date and priority are optional.</source>
        <translation>すばやくToDoを追加。期限と優先度は任意です。</translation>
    </message>
    <message>
        <source>Buy birthday gift, prep Q1 report…</source>
        <translation>誕生日プレゼントを買う、Q1レポートの準備…</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>タイトル(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>カレンダー(&amp;C)</translation>
    </message>
    <message>
        <source>Set start date</source>
        <translation>開始日を設定</translation>
    </message>
    <message>
        <source>&amp;Starts</source>
        <translation>開始(&amp;S)</translation>
    </message>
    <message>
        <source>Set due date</source>
        <translation>期限を設定</translation>
    </message>
    <message>
        <source>&amp;Due</source>
        <translation>期限(&amp;D)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Re&amp;minders</source>
        <translation>リマインダー(&amp;M)</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>繰り返さない</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>繰り返し(&amp;R)</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>期限日</translation>
    </message>
    <message>
        <source>Completion date</source>
        <translation>完了日</translation>
    </message>
    <message>
        <source>Due date: next due = current due + interval.
Completion date: next due = today + interval.</source>
        <translation>期限日: 次の期限 = 現在の期限 + 間隔。
完了日: 次の期限 = 今日 + 間隔。</translation>
    </message>
    <message>
        <source>Repeats &amp;from</source>
        <translation>繰り返しの基準(&amp;F)</translation>
    </message>
    <message>
        <source>— None</source>
        <translation>— なし</translation>
    </message>
    <message>
        <source>● High</source>
        <translation>● 高</translation>
    </message>
    <message>
        <source>● Medium</source>
        <translation>● 中</translation>
    </message>
    <message>
        <source>● Low</source>
        <translation>● 低</translation>
    </message>
    <message>
        <source>&amp;Priority</source>
        <translation>優先度(&amp;P)</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>e.g. Personal, Health, Errands</source>
        <translation>例: 個人、健康、用事</translation>
    </message>
    <message>
        <source>&amp;Categories</source>
        <translation>カテゴリ(&amp;C)</translation>
    </message>
    <message>
        <source>Steps, links, context…</source>
        <translation>手順、リンク、背景…</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>メモ(&amp;N)</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>変更を保存</translation>
    </message>
    <message>
        <source>Create task</source>
        <translation>タスクを作成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>リマインダーなし</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>リマインダーを削除</translation>
    </message>
    <message>
        <source>At due time</source>
        <translation>期限時刻</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n 分前</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1時間前</translation>
    </message>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n 時間前</numerusform>
        </translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1日前</translation>
    </message>
    <message numerus="yes">
        <source>%n days before</source>
        <translation>
            <numerusform>%n 日前</numerusform>
        </translation>
    </message>
    <message>
        <source>Edit Reminder</source>
        <translation>リマインダーを編集</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <translation>新しいリマインダー</translation>
    </message>
    <message>
        <source>Edit reminder</source>
        <translation>リマインダーを編集</translation>
    </message>
    <message>
        <source>New reminder</source>
        <translation>新しいリマインダー</translation>
    </message>
    <message>
        <source>A reminder is a to-do that nudges you at the time you set.</source>
        <translation>リマインダーは、設定した時刻に通知するToDoです。</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>通知日時</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>タグ</translation>
    </message>
    <message>
        <source>Create reminder</source>
        <translation>リマインダーを作成</translation>
    </message>
    <message>
        <source>Title required</source>
        <translation>タイトルが必要です</translation>
    </message>
    <message>
        <source>Please enter a title for the task.</source>
        <translation>タスクのタイトルを入力してください。</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>カレンダーがありません</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>先にカレンダーを作成してください。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the task.</source>
        <translation>タスクを保存できませんでした。</translation>
    </message>
    <message>
        <source>New Subtask</source>
        <translation>新しいサブタスク</translation>
    </message>
    <message>
        <source>New subtask</source>
        <translation>新しいサブタスク</translation>
    </message>
    <message>
        <source>New Subtask of &quot;%1&quot;</source>
        <translation>「%1」の新しいサブタスク</translation>
    </message>
    <message>
        <source>New subtask of &quot;%1&quot;</source>
        <translation>「%1」の新しいサブタスク</translation>
    </message>
    <message>
        <source>Date or time not understood</source>
        <translation>日付または時刻を認識できません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a date or a time. Nothing was saved; type it as the field shows it.</source>
        <translation>「%1」は日付または時刻として読み取れません。何も保存されていません。フィールドの表示どおりに入力してください。</translation>
    </message>
</context>
<context>
    <name>TasksPane</name>
    <message>
        <source>Tasks</source>
        <translation>タスク</translation>
    </message>
    <message>
        <source>Filter tasks</source>
        <translation>タスクを絞り込む</translation>
    </message>
    <message>
        <source>All tasks</source>
        <translation>すべてのタスク</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>今日が期限</translation>
    </message>
    <message>
        <source>Due this week</source>
        <translation>今週が期限</translation>
    </message>
    <message>
        <source>Overdue</source>
        <translation>期限切れ</translation>
    </message>
    <message>
        <source>Group by calendar</source>
        <translation>カレンダーごとにまとめる</translation>
    </message>
    <message>
        <source>Hide completed</source>
        <translation>完了を隠す</translation>
    </message>
    <message>
        <source>Show notes</source>
        <translation>メモを表示</translation>
    </message>
    <message>
        <source>Show categories</source>
        <translation>カテゴリを表示</translation>
    </message>
    <message>
        <source>No tasks yet</source>
        <translation>タスクはまだありません</translation>
    </message>
    <message>
        <source>Create a task to track what needs doing.</source>
        <translation>やるべきことを管理するにはタスクを作成してください。</translation>
    </message>
    <message>
        <source>+ New Task</source>
        <translation>+ 新しいタスク</translation>
    </message>
    <message>
        <source>Nothing due today</source>
        <translation>今日が期限のものはありません</translation>
    </message>
    <message>
        <source>Switch the filter to see other tasks.</source>
        <translation>他のタスクを見るにはフィルターを切り替えてください。</translation>
    </message>
    <message>
        <source>Nothing due this week</source>
        <translation>今週が期限のものはありません</translation>
    </message>
    <message>
        <source>Nothing overdue</source>
        <translation>期限切れはありません</translation>
    </message>
    <message>
        <source>You&apos;re caught up. Nice.</source>
        <translation>すべて片付いています。お見事。</translation>
    </message>
    <message>
        <source>No calendars</source>
        <translation>カレンダーがありません</translation>
    </message>
    <message>
        <source>Create a calendar first.</source>
        <translation>先にカレンダーを作成してください。</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>編集…</translation>
    </message>
    <message>
        <source>Add Subtask</source>
        <translation>サブタスクを追加</translation>
    </message>
    <message>
        <source>Mark Incomplete</source>
        <translation>未完了にする</translation>
    </message>
    <message>
        <source>Mark Complete</source>
        <translation>完了にする</translation>
    </message>
    <message>
        <source>Clear In Progress</source>
        <translation>進行中を解除</translation>
    </message>
    <message>
        <source>Mark In Progress</source>
        <translation>進行中にする</translation>
    </message>
    <message>
        <source>Restore Task</source>
        <translation>タスクを元に戻す</translation>
    </message>
    <message>
        <source>Mark Cancelled</source>
        <translation>キャンセル済みにする</translation>
    </message>
    <message>
        <source>Make Top-Level</source>
        <translation>最上位にする</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete task?</source>
        <translation>タスクを削除しますか?</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This cannot be undone.</source>
        <translation>「%1」を削除しますか?元に戻せません。</translation>
    </message>
    <message>
        <source>Can&apos;t move task</source>
        <translation>タスクを移動できません</translation>
    </message>
    <message>
        <source>Subtasks must belong to the same calendar as their parent. Move &quot;%1&quot; to the same calendar first.</source>
        <translation>サブタスクは親と同じカレンダーに属している必要があります。先に「%1」を同じカレンダーに移動してください。</translation>
    </message>
</context>
<context>
    <name>TasksPaneRow</name>
    <message>
        <source>(Untitled)</source>
        <translation>(無題)</translation>
    </message>
    <message>
        <source>Waiting to sync</source>
        <translation>同期待ち</translation>
    </message>
    <message>
        <source>IN PROGRESS</source>
        <translation>進行中</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>キャンセル済み</translation>
    </message>
</context>
<context>
    <name>TemplateEditorDialog</name>
    <message>
        <source>New Template</source>
        <translation>新しいテンプレート</translation>
    </message>
    <message>
        <source>Edit Template</source>
        <translation>テンプレートを編集</translation>
    </message>
    <message>
        <source>At time of event</source>
        <translation>予定の時刻</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) before</source>
        <translation>
            <numerusform>%n 分前</numerusform>
        </translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 時間前</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) before</source>
        <translation>
            <numerusform>%n 日前</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) before</source>
        <translation>
            <numerusform>%n 時間前</numerusform>
        </translation>
    </message>
    <message>
        <source>e.g., Standup, Doctor visit</source>
        <translation>例: 朝会、通院</translation>
    </message>
    <message>
        <source>Template name</source>
        <translation>テンプレート名</translation>
    </message>
    <message>
        <source>Event title shown on the calendar</source>
        <translation>カレンダーに表示される予定のタイトル</translation>
    </message>
    <message>
        <source>Event title</source>
        <translation>予定のタイトル</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Optional location</source>
        <translation>場所 (任意)</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Use calendar color</source>
        <translation>カレンダーの色を使う</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>カレンダー</translation>
    </message>
    <message>
        <source>All-day event</source>
        <translation>終日の予定</translation>
    </message>
    <message>
        <source>h</source>
        <translation> 時間</translation>
    </message>
    <message>
        <source>m</source>
        <translation> 分</translation>
    </message>
    <message>
        <source>Default duration</source>
        <translation>既定の長さ</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>+ Add reminder</source>
        <translation>+ リマインダーを追加</translation>
    </message>
    <message>
        <source>(use default)</source>
        <translation>(既定を使用)</translation>
    </message>
    <message>
        <source>Inherits the calendar&apos;s color. Click to override.</source>
        <translation>カレンダーの色を使います。クリックして変更します。</translation>
    </message>
    <message>
        <source>%1, click to change.</source>
        <translation>%1 (クリックして変更)</translation>
    </message>
    <message>
        <source>Template color</source>
        <translation>テンプレートの色</translation>
    </message>
    <message>
        <source>Does not repeat</source>
        <translation>繰り返さない</translation>
    </message>
    <message>
        <source>No reminders</source>
        <translation>リマインダーなし</translation>
    </message>
    <message>
        <source>Remove reminder</source>
        <translation>リマインダーを削除</translation>
    </message>
    <message>
        <source>Missing name</source>
        <translation>名前がありません</translation>
    </message>
    <message>
        <source>Give this template a name so you can pick it later.</source>
        <translation>後で選べるように、このテンプレートに名前を付けてください。</translation>
    </message>
    <message>
        <source>Missing event title</source>
        <translation>予定のタイトルがありません</translation>
    </message>
    <message>
        <source>Set the event title. That&apos;s what events created from this template will be called.</source>
        <translation>予定のタイトルを設定してください。このテンプレートから作成される予定の名前になります。</translation>
    </message>
</context>
<context>
    <name>TimelineWidget</name>
    <message>
        <source>%1 min</source>
        <translation>%1 分</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>&amp;Show Calendar</source>
        <translation>カレンダーを表示(&amp;S)</translation>
    </message>
    <message>
        <source>Sync &amp;Now</source>
        <translation>今すぐ同期(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Velmora Calendar — Last sync failed</source>
        <translation>Velmora Calendar — 前回の同期に失敗しました</translation>
    </message>
    <message>
        <source>Velmora Calendar — Sync failed: %1</source>
        <translation>Velmora Calendar — 同期に失敗しました: %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — No upcoming events</source>
        <translation>Velmora Calendar — 予定はありません</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>明日</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 (%2, all day)</source>
        <translation>Velmora Calendar — 次: %1 (%2、終日)</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>tomorrow at %1</source>
        <translation>明日 %1</translation>
    </message>
    <message>
        <source>Velmora Calendar — Next: %1 %2</source>
        <translation>Velmora Calendar — 次: %1 %2</translation>
    </message>
</context>
<context>
    <name>VelAccount::AuthClient</name>
    <message>
        <source>Failed to start local auth server</source>
        <translation>ローカル認証サーバーを起動できませんでした</translation>
    </message>
    <message>
        <source>Sign-in timed out.</source>
        <translation>サインインがタイムアウトしました。</translation>
    </message>
    <message>
        <source>No tokens received</source>
        <translation>トークンを受信できませんでした</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>このサインインはアプリケーションから開始されたものではありません。</translation>
    </message>
    <message>
        <source>The account of this sign-in could not be read.</source>
        <translation>このサインインのアカウントを読み取れませんでした。</translation>
    </message>
    <message>
        <source>Sign-in cancelled.</source>
        <translation>サインインはキャンセルされました。</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>サインイン</translation>
    </message>
    <message>
        <source>Sign in to Velmora as %1?</source>
        <translation>%1 として Velmora にサインインしますか？</translation>
    </message>
</context>
<context>
    <name>VelAccount::ShareMembersDialog</name>
    <message>
        <source>People with access</source>
        <translation>アクセスできるユーザー</translation>
    </message>
    <message>
        <source>Add people</source>
        <translation>ユーザーを追加</translation>
    </message>
    <message>
        <source>Not shared with anyone yet.</source>
        <translation>まだ誰とも共有していません。</translation>
    </message>
    <message>
        <source>You don&apos;t have a family group yet.</source>
        <translation>ファミリーグループがまだありません。</translation>
    </message>
    <message>
        <source>All group members already have access</source>
        <translation>グループのメンバー全員がすでにアクセスできます</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>Remove access</source>
        <translation>アクセスを削除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Remove access?</source>
        <translation>アクセスを削除しますか?</translation>
    </message>
    <message>
        <source>%1 will no longer have access. Continue?</source>
        <translation>%1 はアクセスできなくなります。続行しますか?</translation>
    </message>
    <message>
        <source>Couldn&apos;t load who has access. Close and try again.</source>
        <translation>アクセスできるユーザーを読み込めませんでした。閉じてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Could not share with %1.</source>
        <translation>%1 と共有できませんでした。</translation>
    </message>
    <message>
        <source>Could not remove %1.</source>
        <translation>%1 を削除できませんでした。</translation>
    </message>
</context>
<context>
    <name>VelAccount::WebAuthHandler</name>
    <message>
        <source>Not found</source>
        <translation>見つかりません</translation>
    </message>
    <message>
        <source>This address is not part of the sign-in.</source>
        <translation>このアドレスはサインインの一部ではありません。</translation>
    </message>
    <message>
        <source>Sign-in not accepted</source>
        <translation>サインインは受け付けられませんでした</translation>
    </message>
    <message>
        <source>This sign-in was not started by the application.</source>
        <translation>このサインインはアプリケーションから開始されたものではありません。</translation>
    </message>
    <message>
        <source>Authentication complete!</source>
        <translation>認証が完了しました！</translation>
    </message>
    <message>
        <source>You can close this tab and return to the application.</source>
        <translation>このタブを閉じてアプリケーションに戻ってください。</translation>
    </message>
    <message>
        <source>Sign-in failed</source>
        <translation>サインインに失敗しました</translation>
    </message>
    <message>
        <source>No tokens were received. Please try again.</source>
        <translation>トークンを受信できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Almost done</source>
        <translation>あと少しです</translation>
    </message>
    <message>
        <source>Return to the application to finish signing in.</source>
        <translation>アプリケーションに戻ってサインインを完了してください。</translation>
    </message>
</context>
<context>
    <name>VelUpdate::UpdateDialog</name>
    <message>
        <source>Update available</source>
        <translation>アップデートがあります</translation>
    </message>
    <message>
        <source>A new version of %1 is available.</source>
        <translation>%1 の新しいバージョンがあります。</translation>
    </message>
    <message>
        <source>You have version %1. The latest version is %2.</source>
        <translation>お使いのバージョンは %1 です。最新バージョンは %2 です。</translation>
    </message>
    <message>
        <source>Loading release notes…</source>
        <translation>リリースノートを読み込んでいます…</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Release notes are not available for this version.</source>
        <translation>このバージョンのリリースノートはありません。</translation>
    </message>
</context>
<context>
    <name>VelUpdate::WhatsNewDialog</name>
    <message>
        <source>What&apos;s New in %1 %2</source>
        <translation>%1 %2 の新機能</translation>
    </message>
    <message>
        <source>What&apos;s new in %1 %2</source>
        <translation>%1 %2 の新機能</translation>
    </message>
    <message>
        <source>You are running version %1</source>
        <translation>実行中のバージョン: %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 をダウンロード</translation>
    </message>
</context>
<context>
    <name>Velmora::CalendarUpgradeService</name>
    <message>
        <source>This calendar is already being moved to Velmora</source>
        <translation>このカレンダーはすでに Velmora へ移動中です</translation>
    </message>
    <message>
        <source>Calendar&apos;s account is missing</source>
        <translation>カレンダーのアカウントが見つかりません</translation>
    </message>
    <message>
        <source>Only Velmora-native calendars can be upgraded</source>
        <translation>移動できるのは Velmora 独自のカレンダーだけです</translation>
    </message>
    <message>
        <source>Calendar is already on Velmora</source>
        <translation>カレンダーはすでに Velmora 上にあります</translation>
    </message>
    <message>
        <source>Server registration failed (HTTP %1)</source>
        <translation>サーバーへの登録に失敗しました (HTTP %1)</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be uploaded (first: %3). Nothing was changed on this device; try again.</source>
        <translation>%2 件中 %1 件をアップロードできませんでした (最初: %3)。このデバイスでは何も変更されていません。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The calendar could not be switched to Velmora on this device; try again.</source>
        <translation>このデバイスでカレンダーを Velmora に切り替えられませんでした。もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>Velmora::ConfigSyncService</name>
    <message>
        <source>The sync service did not answer.</source>
        <translation>同期サービスから応答がありませんでした。</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1).</source>
        <translation>同期サービスに拒否されました (HTTP %1)。</translation>
    </message>
    <message>
        <source>The sync service refused them (HTTP %1): %2</source>
        <translation>同期サービスに拒否されました (HTTP %1): %2</translation>
    </message>
    <message>
        <source>the account has no server address or user name</source>
        <translation>アカウントにサーバーアドレスまたはユーザー名がありません</translation>
    </message>
    <message>
        <source>Its calendars could not be found: %1</source>
        <translation>カレンダーが見つかりませんでした: %1</translation>
    </message>
    <message>
        <source>the system keyring is locked. Once it is unlocked, they are looked up again at the next sync.</source>
        <translation>システムのキーリングがロックされています。ロックが解除されると、次回の同期で再度検索します。</translation>
    </message>
    <message>
        <source>the system keyring did not answer. They are looked up again at the next sync.</source>
        <translation>システムのキーリングが応答しませんでした。次回の同期で再度検索します。</translation>
    </message>
</context>
<context>
    <name>Velmora::SharingBackend</name>
    <message>
        <source>Not signed in</source>
        <translation>サインインしていません</translation>
    </message>
    <message>
        <source>Sharing failed (HTTP %1)</source>
        <translation>共有に失敗しました (HTTP %1)</translation>
    </message>
</context>
<context>
    <name>Velmora::SyncClient</name>
    <message>
        <source>Couldn&apos;t register calendar with Velmora (HTTP %1)</source>
        <translation>カレンダーを Velmora に登録できませんでした (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed (HTTP %1)</source>
        <translation>Velmora からの取得に失敗しました (HTTP %1)</translation>
    </message>
    <message>
        <source>Velmora pull failed: the answer could not be read</source>
        <translation>Velmora からの取得に失敗しました: 応答を読み取れませんでした</translation>
    </message>
    <message>
        <source>Velmora pull could not be stored</source>
        <translation>Velmora から取得したデータを保存できませんでした</translation>
    </message>
    <message numerus="yes">
        <source>Velmora push: %n event(s) failed</source>
        <translation>
            <numerusform>Velmora への送信: %n 件の予定が失敗しました</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ViewArea</name>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>週</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>複数日</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Days timeline span — Ctrl+Shift+1..5 for 3 / 5 / 7 / 10 / 14 days</source>
        <translation>複数日タイムラインの期間 — Ctrl+Shift+1..5 で 3 / 5 / 7 / 10 / 14 日</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n日</numerusform>
        </translation>
    </message>
    <message>
        <source>Today · %1</source>
        <translation>今日 · %1</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>すべてのカレンダー</translation>
    </message>
    <message>
        <source>Add Calendar Group…</source>
        <translation>カレンダーグループを追加…</translation>
    </message>
    <message>
        <source>Edit Current Group…</source>
        <translation>現在のグループを編集…</translation>
    </message>
    <message>
        <source>Delete Current Group</source>
        <translation>現在のグループを削除</translation>
    </message>
    <message>
        <source>Delete group?</source>
        <translation>グループを削除しますか？</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? You can recreate it later.</source>
        <translation>「%1」を削除しますか？後で作り直すことができます。</translation>
    </message>
    <message>
        <source>Could not delete the group.</source>
        <translation>グループを削除できませんでした。</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(名前なし)</translation>
    </message>
</context>
<context>
    <name>ViewFormDialog</name>
    <message>
        <source>Edit Calendar Group</source>
        <translation>カレンダーグループを編集</translation>
    </message>
    <message>
        <source>Add Calendar Group</source>
        <translation>カレンダーグループを追加</translation>
    </message>
    <message>
        <source>Calendar Groups are saved sets of calendars you switch between. Pick which calendars belong to this group, leave the list empty to include every visible calendar.</source>
        <translation>カレンダーグループは、切り替えて使うカレンダーの組み合わせです。このグループに含めるカレンダーを選んでください。空のままにすると、表示中のすべてのカレンダーが含まれます。</translation>
    </message>
    <message>
        <source>e.g. Work, Personal, Travel</source>
        <translation>例: 仕事, 個人, 旅行</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>名前(&amp;N):</translation>
    </message>
    <message>
        <source>&amp;Accent:</source>
        <translation>アクセント(&amp;A):</translation>
    </message>
    <message>
        <source>Calendars:</source>
        <translation>カレンダー:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>グループを作成</translation>
    </message>
    <message>
        <source>“All Calendars” always covers every visible calendar — its membership can&apos;t be edited. Toggle individual calendars from their own menus instead.</source>
        <translation>「すべてのカレンダー」は常に表示中のすべてのカレンダーを含みます。メンバーは編集できません。各カレンダーの表示はそれぞれのメニューから切り替えてください。</translation>
    </message>
    <message>
        <source>Name required</source>
        <translation>名前が必要です</translation>
    </message>
    <message>
        <source>Please enter a name for the group.</source>
        <translation>グループの名前を入力してください。</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>Could not save the group.</source>
        <translation>グループを保存できませんでした。</translation>
    </message>
    <message>
        <source>Pick a group accent color</source>
        <translation>グループのアクセントカラーを選択</translation>
    </message>
    <message>
        <source>(no accent)</source>
        <translation>（アクセントなし）</translation>
    </message>
</context>
<context>
    <name>Weather::GeocodingClient</name>
    <message>
        <source>Geocoding returned HTTP %1</source>
        <translation>ジオコーディングが HTTP %1 を返しました</translation>
    </message>
    <message>
        <source>Geocoding sent a reply larger than %1 MB.</source>
        <translation>ジオコーディングの応答が %1 MB を超えています。</translation>
    </message>
    <message numerus="yes">
        <source>Geocoding did not finish its reply within %n seconds.</source>
        <translation>
            <numerusform>ジオコーディングが %n 秒以内に応答を完了しませんでした。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Weather::Service</name>
    <message>
        <source>Open-Meteo returned HTTP %1</source>
        <translation>Open-Meteo が HTTP %1 を返しました</translation>
    </message>
    <message>
        <source>Open-Meteo returned an unreadable forecast.</source>
        <translation>Open-Meteo から読み取れない予報が返されました。</translation>
    </message>
    <message>
        <source>Open-Meteo sent a forecast larger than %1 MB.</source>
        <translation>Open-Meteo の予報が %1 MB を超えています。</translation>
    </message>
    <message numerus="yes">
        <source>Open-Meteo did not finish its forecast within %n seconds.</source>
        <translation>
            <numerusform>Open-Meteo が %n 秒以内に予報を完了しませんでした。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WeatherSettingsDialog</name>
    <message>
        <source>Weather</source>
        <translation>天気</translation>
    </message>
    <message>
        <source>Show weather alongside your calendar. Forecast comes from Open-Meteo (free, no signup). Search for a city below to set the location.</source>
        <translation>カレンダーと一緒に天気を表示します。予報は Open-Meteo（無料、登録不要）から取得します。下で都市を検索して場所を設定してください。</translation>
    </message>
    <message>
        <source>Enable weather</source>
        <translation>天気を有効にする</translation>
    </message>
    <message>
        <source>City name or postal code</source>
        <translation>都市名または郵便番号</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>&amp;City:</source>
        <translation>都市(&amp;C):</translation>
    </message>
    <message>
        <source>No location set.</source>
        <translation>場所が設定されていません。</translation>
    </message>
    <message>
        <source>Current location: %1</source>
        <translation>現在の場所: %1</translation>
    </message>
    <message>
        <source>Celsius (°C)</source>
        <translation>摂氏 (°C)</translation>
    </message>
    <message>
        <source>Fahrenheit (°F)</source>
        <translation>華氏 (°F)</translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation>単位(&amp;U):</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>検索中…</translation>
    </message>
    <message>
        <source>No matches found.</source>
        <translation>一致する場所はありません。</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>検索に失敗しました: %1</translation>
    </message>
    <message>
        <source>Could not save the weather settings: %1</source>
        <translation>天気の設定を保存できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>Webcal</name>
    <message>
        <source>Calendar Subscriptions</source>
        <translation>カレンダーの購読</translation>
    </message>
</context>
<context>
    <name>Webcal::SyncClient</name>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>無効な購読 URL: %1</translation>
    </message>
    <message>
        <source>Subscription is larger than %1 MB and was not loaded.</source>
        <translation>購読のサイズが %1 MB を超えているため、読み込みませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not answer within %n seconds.</source>
        <translation>
            <numerusform>購読の取得に失敗しました: サーバーが %n 秒以内に応答しませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>Subscription fetch failed (%1): %2</source>
        <translation>購読の取得に失敗しました (%1): %2</translation>
    </message>
    <message>
        <source>Subscription fetch failed: HTTP %1</source>
        <translation>購読の取得に失敗しました: HTTP %1</translation>
    </message>
    <message>
        <source>Subscription returned an empty body</source>
        <translation>購読から空の応答が返されました</translation>
    </message>
    <message>
        <source>Subscription did not return calendar data.</source>
        <translation>購読からカレンダーのデータが返されませんでした。</translation>
    </message>
    <message>
        <source>Subscription could not be saved to the calendar database.</source>
        <translation>購読をカレンダーのデータベースに保存できませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>Subscription fetch failed: the server did not finish within %n seconds.</source>
        <translation>
            <numerusform>購読の取得に失敗しました: サーバーが %n 秒以内に完了しませんでした。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WebcalSubscriptionDialog</name>
    <message>
        <source>Add Subscription</source>
        <translation>購読を追加</translation>
    </message>
    <message>
        <source>Subscribe to a public ICS feed (holidays, sports schedules, shared calendars). Updates pull on every sync; the calendar is read-only.</source>
        <translation>公開 ICS フィード（祝日、スポーツの日程、共有カレンダー）を購読します。同期のたびに更新され、カレンダーは読み取り専用です。</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Optional, derived from URL when blank</source>
        <translation>任意。空欄の場合は URL から決まります</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Calendar Color</source>
        <translation>カレンダーの色</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>購読</translation>
    </message>
    <message>
        <source>URL required</source>
        <translation>URL が必要です</translation>
    </message>
    <message>
        <source>Enter a feed URL to subscribe.</source>
        <translation>購読するフィードの URL を入力してください。</translation>
    </message>
    <message>
        <source>Invalid URL</source>
        <translation>無効な URL</translation>
    </message>
    <message>
        <source>Couldn&apos;t parse &quot;%1&quot;. Provide a full URL (https://, http://, or webcal://).</source>
        <translation>「%1」を解釈できませんでした。完全な URL（https://、http://、webcal://）を入力してください。</translation>
    </message>
    <message>
        <source>Invalid subscription URL: %1</source>
        <translation>無効な購読 URL: %1</translation>
    </message>
    <message>
        <source>New Subscription</source>
        <translation>新しい購読</translation>
    </message>
    <message>
        <source>Couldn&apos;t save</source>
        <translation>保存できませんでした</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the subscription calendar.</source>
        <translation>購読カレンダーを作成できませんでした。</translation>
    </message>
    <message>
        <source>Already subscribed</source>
        <translation>購読済み</translation>
    </message>
    <message>
        <source>You&apos;re already subscribed to &quot;%1&quot;.</source>
        <translation>「%1」はすでに購読しています。</translation>
    </message>
    <message>
        <source>Reading the feed…</source>
        <translation>フィードを読み込んでいます…</translation>
    </message>
    <message>
        <source>Couldn&apos;t subscribe</source>
        <translation>購読できませんでした</translation>
    </message>
</context>
<context>
    <name>WelcomeDialog</name>
    <message>
        <source>Welcome</source>
        <translation>ようこそ</translation>
    </message>
    <message>
        <source>Welcome to Velmora Calendar</source>
        <translation>Velmora Calendar へようこそ</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>始める</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>アカウントを追加…</translation>
    </message>
    <message>
        <source>We&apos;ve set up a Personal calendar so you can start adding events right away. Everything you create stays on this device unless you choose to sync it.

When you&apos;re ready, open Calendar Accounts to connect a CalDAV server (such as Nextcloud, Radicale or iCloud), subscribe to a calendar feed or public holidays, or add another local calendar.</source>
        <translation>すぐに予定を追加できるよう、個人用カレンダーを用意しました。作成したものは、同期を選ばない限りこのデバイスにだけ保存されます。

準備ができたら「カレンダーアカウント」を開き、CalDAV サーバー（Nextcloud、Radicale、iCloud など）に接続したり、カレンダーフィードや祝日を購読したり、ローカルカレンダーを追加したりできます。</translation>
    </message>
</context>
<context>
    <name>WinTrayPopover</name>
    <message>
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message>
        <source>Add event — e.g. &quot;lunch Thursday 1pm&quot;</source>
        <translation>予定を追加 — 例: 「lunch Thursday 1pm」</translation>
    </message>
    <message>
        <source>Open Calendar</source>
        <translation>カレンダーを開く</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>今すぐ同期</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>(Unnamed)</source>
        <translation>(名前なし)</translation>
    </message>
    <message>
        <source>No calendars yet</source>
        <translation>カレンダーはまだありません</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>No upcoming events</source>
        <translation>予定はありません</translation>
    </message>
    <message>
        <source>Nothing scheduled in the next 24 hours.</source>
        <translation>今後 24 時間の予定はありません。</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>  No more events today</source>
        <translation>  今日の予定はもうありません</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>明日</translation>
    </message>
    <message>
        <source>  Nothing scheduled</source>
        <translation>  予定なし</translation>
    </message>
    <message>
        <source>All-day</source>
        <translation>終日</translation>
    </message>
    <message>
        <source>now</source>
        <translation>今</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>%1 分後</translation>
    </message>
    <message>
        <source>in %1h %2m</source>
        <translation>%1 時間 %2 分後</translation>
    </message>
    <message>
        <source>in %1h</source>
        <translation>%1 時間後</translation>
    </message>
    <message>
        <source>Today, all day</source>
        <translation>今日、終日</translation>
    </message>
    <message>
        <source>Tomorrow, all day</source>
        <translation>明日、終日</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>All Calendars</source>
        <translation>すべてのカレンダー</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>タスク</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New Event…</source>
        <translation>新しい予定(&amp;N)…</translation>
    </message>
    <message>
        <source>&amp;Sync Now</source>
        <translation>今すぐ同期(&amp;S)</translation>
    </message>
    <message>
        <source>Force F&amp;ull Sync…</source>
        <translation>完全同期を強制(&amp;U)…</translation>
    </message>
    <message>
        <source>Re-pull every event from every account, ignoring sync tokens</source>
        <translation>同期トークンを無視して、すべてのアカウントからすべての予定を再取得します</translation>
    </message>
    <message>
        <source>&amp;Import ICS File…</source>
        <translation>ICS ファイルをインポート(&amp;I)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>設定(&amp;P)…</translation>
    </message>
    <message>
        <source>Toggle &amp;Sidebar</source>
        <translation>サイドバーの切り替え(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Compact Density</source>
        <translation>コンパクト表示(&amp;C)</translation>
    </message>
    <message>
        <source>Toggle &amp;Tasks Pane</source>
        <translation>タスクペインの切り替え(&amp;T)</translation>
    </message>
    <message>
        <source>Toggle &amp;Reminders Pane</source>
        <translation>リマインダーペインの切り替え(&amp;R)</translation>
    </message>
    <message>
        <source>Load Sample &amp;Data</source>
        <translation>サンプルデータを読み込む(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Clear Sample Data</source>
        <translation>サンプルデータを消去(&amp;C)</translation>
    </message>
    <message>
        <source>Send Test &amp;Notification</source>
        <translation>テスト通知を送信(&amp;N)</translation>
    </message>
    <message>
        <source>Fire a sample reminder toast to verify your desktop notification setup.</source>
        <translation>デスクトップ通知の設定を確認するため、サンプルのリマインダーを表示します。</translation>
    </message>
    <message>
        <source>&amp;What&apos;s New</source>
        <translation>新機能(&amp;W)</translation>
    </message>
    <message>
        <source>Send &amp;Feedback…</source>
        <translation>フィードバックを送信(&amp;F)…</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>アップデートを確認(&amp;U)…</translation>
    </message>
    <message>
        <source>&amp;About Velmora Calendar</source>
        <translation>Velmora Calendar について(&amp;A)</translation>
    </message>
    <message>
        <source>Show Calendar</source>
        <translation>カレンダーを表示</translation>
    </message>
    <message>
        <source>Go to Today</source>
        <translation>今日へ移動</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Next Calendar Group</source>
        <translation>次のカレンダーグループ</translation>
    </message>
    <message>
        <source>Previous Calendar Group</source>
        <translation>前のカレンダーグループ</translation>
    </message>
    <message>
        <source>Calendar Group %1</source>
        <translation>カレンダーグループ %1</translation>
    </message>
    <message>
        <source>Show &amp;Empty Days in Agenda</source>
        <translation>アジェンダに空の日を表示(&amp;E)</translation>
    </message>
    <message>
        <source>Command Palette</source>
        <translation>コマンドパレット</translation>
    </message>
    <message>
        <source>Detached &amp;Agenda Window</source>
        <translation>予定を別ウィンドウで開く(&amp;A)</translation>
    </message>
    <message>
        <source>Detached &amp;Tasks Window</source>
        <translation>タスクを別ウィンドウで開く(&amp;T)</translation>
    </message>
    <message>
        <source>Detached &amp;Reminders Window</source>
        <translation>リマインダーを別ウィンドウで開く(&amp;R)</translation>
    </message>
    <message>
        <source>Calendar &amp;Accounts…</source>
        <translation>カレンダーアカウント(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Weather…</source>
        <translation>天気(&amp;W)…</translation>
    </message>
    <message>
        <source>Velmora &amp;Account…</source>
        <translation>Velmora アカウント(&amp;A)…</translation>
    </message>
    <message>
        <source>Sign &amp;Out</source>
        <translation>サインアウト(&amp;O)</translation>
    </message>
    <message>
        <source>Add &amp;Filter…</source>
        <translation>フィルターを追加(&amp;F)…</translation>
    </message>
    <message>
        <source>Add Calendar &amp;Group…</source>
        <translation>カレンダーグループを追加(&amp;G)…</translation>
    </message>
    <message>
        <source>Manage Calendar Gr&amp;oups…</source>
        <translation>カレンダーグループを管理(&amp;O)…</translation>
    </message>
    <message>
        <source>Manage Filters…</source>
        <translation>フィルターを管理…</translation>
    </message>
    <message>
        <source>&amp;Find Events…</source>
        <translation>予定を検索(&amp;F)…</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>Previous Week</source>
        <translation>前の週</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>次の週</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>次の月</translation>
    </message>
    <message>
        <source>Previous Month</source>
        <translation>前の月</translation>
    </message>
    <message>
        <source>Day View</source>
        <translation>日表示</translation>
    </message>
    <message>
        <source>Days View</source>
        <translation>複数日表示</translation>
    </message>
    <message>
        <source>Week View</source>
        <translation>週表示</translation>
    </message>
    <message>
        <source>Grid View</source>
        <translation>グリッド表示</translation>
    </message>
    <message>
        <source>Month View</source>
        <translation>月表示</translation>
    </message>
    <message>
        <source>Year View</source>
        <translation>年表示</translation>
    </message>
    <message numerus="yes">
        <source>Days View, %n Day(s)</source>
        <translation>
            <numerusform>複数日表示、%n 日</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>キーボードショートカット(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Export Agenda PDF…</source>
        <translation>予定表を PDF に書き出す(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Invitations… (%1)</source>
        <translation>招待(&amp;I)… (%1)</translation>
    </message>
    <message>
        <source>New &amp;Task…</source>
        <translation>新しいタスク(&amp;T)…</translation>
    </message>
    <message>
        <source>Quick &amp;Add…</source>
        <translation>クイック追加(&amp;A)…</translation>
    </message>
    <message>
        <source>Type an event in plain English (&quot;lunch Thursday 1pm&quot;)</source>
        <translation>予定を英語の普通の文で入力 (「lunch Thursday 1pm」)</translation>
    </message>
    <message>
        <source>Manage Te&amp;mplates…</source>
        <translation>テンプレートの管理(&amp;M)…</translation>
    </message>
    <message>
        <source>&amp;Invitations…</source>
        <translation>招待(&amp;I)…</translation>
    </message>
</context>
</TS>
