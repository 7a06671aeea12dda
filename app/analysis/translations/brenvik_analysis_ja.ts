<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Messages</name>
    <message>
        <source>From: &apos;%1&apos; is not a number</source>
        <translation>開始値: &apos;%1&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>From: &apos;%1&apos; is too large</source>
        <translation>開始値: &apos;%1&apos; は大きすぎます</translation>
    </message>
    <message>
        <source>To: &apos;%1&apos; is not a number</source>
        <translation>終了値: &apos;%1&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>To: &apos;%1&apos; is too large</source>
        <translation>終了値: &apos;%1&apos; は大きすぎます</translation>
    </message>
    <message>
        <source>Start has not been pressed yet: there is no curve to pin</source>
        <translation>まだ Start が押されていません: ピン留めする曲線がありません</translation>
    </message>
    <message>
        <source>At most %1 pins: remove a pin you no longer need</source>
        <translation>ピン留めは %1 本までです: 不要なピンを外してください</translation>
    </message>
    <message>
        <source>Choose a parameter</source>
        <translation>パラメータを選んでください</translation>
    </message>
    <message>
        <source>Count: &apos;%1&apos; is not a whole number from 1 to %2</source>
        <translation>本数: &apos;%1&apos; は 1 から %2 までの整数ではありません</translation>
    </message>
    <message>
        <source>A logarithmic range holds positive values only (it cannot reach 0 or below): make From and To greater than 0</source>
        <translation>対数刻みの範囲は正の値だけです (0 や負の値には届きません): 開始値と終了値を 0 より大きくしてください</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: no measured points</source>
        <translation>%1: 測定点がありません</translation>
    </message>
    <message>
        <source>Open a measured curve (CSV) first</source>
        <translation>先に測定データ (CSV) を開いてください</translation>
    </message>
    <message>
        <source>The fit failed: %1</source>
        <translation>フィットできません: %1</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::AnalysisWindow</name>
    <message>
        <source>I-V analysis</source>
        <translation>I-V解析</translation>
    </message>
    <message>
        <source>voltage V [V]</source>
        <translation>電圧 V [V]</translation>
    </message>
    <message>
        <source>start-up values</source>
        <translation>起動時の値</translation>
    </message>
    <message>
        <source>The last Start stopped with %1: the legacy points end where it stopped</source>
        <translation>最後の Start は %1 で止まりました: 旧来の点は止まった所まで</translation>
    </message>
    <message>
        <source>Pinned: %1</source>
        <translation>ピン留めしました: %1</translation>
    </message>
    <message>
        <source>Removed: %1 (Ctrl+Z brings it back)</source>
        <translation>外しました: %1 (Ctrl+Z で戻せます)</translation>
    </message>
    <message>
        <source>No removed pin to bring back</source>
        <translation>戻せる外したピンはありません</translation>
    </message>
    <message>
        <source>Pin brought back</source>
        <translation>ピンを戻しました</translation>
    </message>
    <message numerus="yes">
        <source>Family: %n curve(s)</source>
        <translation>
            <numerusform>ファミリー: %n 本</numerusform>
        </translation>
    </message>
    <message>
        <source> (logarithmic)</source>
        <translation> (対数)</translation>
    </message>
    <message>
        <source>Open measured data</source>
        <translation>測定データを開く</translation>
    </message>
    <message>
        <source>CSV (*.csv *.txt);;All files (*)</source>
        <translation>CSV (*.csv *.txt);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Cannot open &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を開けません: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large (at most %2 MiB)</source>
        <translation>&apos;%1&apos; は大きすぎます (%2 MiB まで)</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を読めません: %2</translation>
    </message>
    <message>
        <source>Cannot read the measured data: %1</source>
        <translation>測定データを読めません: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n point(s))</source>
        <translation>
            <numerusform>%1 (%n 点)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Read the measured data: %n point(s)</source>
        <translation>
            <numerusform>測定データを読み込みました: %n 点</numerusform>
        </translation>
    </message>
    <message>
        <source>current in the program&apos;s sign</source>
        <translation>電流はプログラムの符号</translation>
    </message>
    <message>
        <source>photocurrent positive</source>
        <translation>光電流が正</translation>
    </message>
    <message numerus="yes">
        <source>Fit (95 % intervals), %n point(s), %1:
</source>
        <translation>
            <numerusform>フィット結果 (95 % 区間), %n 点, %1:
</numerusform>
        </translation>
    </message>
    <message>
        <source>Area S: &apos;%1&apos; is not a number</source>
        <translation>面積 S: &apos;%1&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>Temperature T: &apos;%1&apos; is not a number</source>
        <translation>温度 T: &apos;%1&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>Fitted</source>
        <translation>フィットしました</translation>
    </message>
    <message>
        <source>Put the fit&apos;s exact values into the main window&apos;s fields: press Start</source>
        <translation>フィットの厳密な値を主ウィンドウの入力欄に入れました: Start を押してください</translation>
    </message>
    <message>
        <source>Put the fitted values, rounded to the digits their 95 % intervals support, into the main window&apos;s fields (&quot;exact digits&quot; puts all): press Start</source>
        <translation>フィットした値を 95 % 区間が裏付ける桁に丸めて主ウィンドウの入力欄に入れました (「全桁」で全桁を入れます): Start を押してください</translation>
    </message>
    <message>
        <source>legacy points</source>
        <translation>旧来の点</translation>
    </message>
    <message>
        <source>reference curve (exact)</source>
        <translation>参照曲線 (厳密解)</translation>
    </message>
    <message>
        <source>slider</source>
        <translation>スライダー</translation>
    </message>
    <message>
        <source>slider: %1</source>
        <translation>スライダー: %1</translation>
    </message>
    <message>
        <source>measured %1</source>
        <translation>測定 %1</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>フィット</translation>
    </message>
    <message>
        <source>Left out the values the reference cannot solve: %1</source>
        <translation>参照曲線を解けない値を省きました: %1</translation>
    </message>
    <message>
        <source>current I [%1]</source>
        <translation>電流 I [%1]</translation>
    </message>
    <message>
        <source>power P [%1]</source>
        <translation>電力 P [%1]</translation>
    </message>
    <message>
        <source>maximum power point (reference)</source>
        <translation>最大電力点 (参照)</translation>
    </message>
    <message>
        <source>P legacy</source>
        <translation>P 旧来</translation>
    </message>
    <message>
        <source>P reference</source>
        <translation>P 参照</translation>
    </message>
    <message>
        <source>current (last Start)</source>
        <translation>現在 (最後の Start)</translation>
    </message>
    <message>
        <source>current (no Start yet: start-up values)</source>
        <translation>現在 (未実行: 起動時の値)</translation>
    </message>
    <message>
        <source>Remove pin %1</source>
        <translation>ピン %1 を外す</translation>
    </message>
    <message>
        <source>Remove this pin (Ctrl+Z brings it back)</source>
        <translation>このピンを外す (Ctrl+Z で戻せます)</translation>
    </message>
    <message>
        <source>The slider&apos;s value cannot be solved: %1</source>
        <translation>スライダーの値では解けません: %1</translation>
    </message>
    <message>
        <source>V = —   I = —   P = —</source>
        <translation>V = —   I = —   P = —</translation>
    </message>
    <message>
        <source>V = —   I = —</source>
        <translation>V = —   I = —</translation>
    </message>
    <message>
        <source>V = %1 V   I = %2 %3</source>
        <translation>V = %1 V   I = %2 %3</translation>
    </message>
    <message>
        <source>   P = %1 %2</source>
        <translation>   P = %1 %2</translation>
    </message>
    <message>
        <source>Cannot save &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; に保存できません: %2</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>保存しました: %1</translation>
    </message>
    <message>
        <source>Crosshair readout</source>
        <translation>十字線の読み値</translation>
    </message>
    <message>
        <source>Voltage at the vertical line; current (left axis) and, with the P–V curve, power (right axis) at the horizontal line</source>
        <translation>縦線の電圧、横線の電流 (左軸) と、P–V曲線があれば電力 (右軸)</translation>
    </message>
    <message>
        <source>Wheel or +/−: zoom   drag: zoom to a rectangle   middle or Ctrl+drag, arrows: pan   double click or 0: show all</source>
        <translation>ホイール / +−: 拡大縮小&#x3000;ドラッグ: 範囲を拡大&#x3000;中ドラッグ / Ctrl+ドラッグ / 矢印: 移動&#x3000;ダブルクリック / 0: 全体表示</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>What the last command did, or why it could not</source>
        <translation>最後の操作の結果、またはできなかった理由</translation>
    </message>
    <message>
        <source>Curves and figures</source>
        <translation>曲線と数値</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>ファミリー</translation>
    </message>
    <message>
        <source>Measured data</source>
        <translation>測定データ</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>ページ</translation>
    </message>
    <message>
        <source>Curves and figures, family of curves, measured data and fit</source>
        <translation>曲線と数値、曲線ファミリー、測定データとフィット</translation>
    </message>
    <message>
        <source>P–V curve</source>
        <translation>P–V曲線</translation>
    </message>
    <message>
        <source>Show the power P = V·I on a second axis at the right</source>
        <translation>電力 P = V·I を右の第 2 軸で表示</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>ピン留め</translation>
    </message>
    <message>
        <source>Keep the current cell&apos;s curve and figures</source>
        <translation>現在のセルの曲線と数値を残す</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Reset zoom and pan (keys 0 or Home on the chart)</source>
        <translation>拡大と移動を元に戻す (グラフ上で 0 か Home キー)</translation>
    </message>
    <message>
        <source>PNG…</source>
        <translation>PNG保存…</translation>
    </message>
    <message>
        <source>Save the chart as PNG</source>
        <translation>グラフをPNGで保存</translation>
    </message>
    <message>
        <source>The chart as shown, with its legend, as a PNG picture</source>
        <translation>表示どおりのグラフを凡例つきでPNG画像に</translation>
    </message>
    <message>
        <source>SVG…</source>
        <translation>SVG保存…</translation>
    </message>
    <message>
        <source>Save the chart as SVG</source>
        <translation>グラフをSVGで保存</translation>
    </message>
    <message>
        <source>The chart as shown, with its legend, as an SVG drawing</source>
        <translation>表示どおりのグラフを凡例つきでSVG図に</translation>
    </message>
    <message>
        <source>CSV…</source>
        <translation>CSV保存…</translation>
    </message>
    <message>
        <source>Save the shown curves as CSV</source>
        <translation>表示中の曲線をCSVで保存</translation>
    </message>
    <message>
        <source>All shown series as one CSV: series, V [V], I [A]</source>
        <translation>表示中の全系列を1つのCSVに: series, V [V], I [A]</translation>
    </message>
    <message>
        <source>I–V chart</source>
        <translation>I–Vグラフ</translation>
    </message>
    <message>
        <source>Current against voltage; + and − zoom, the arrows pan, 0 shows all, the pointer shows a crosshair</source>
        <translation>電圧に対する電流。+ と − で拡大縮小、矢印で移動、0 で全体表示、ポインタで十字線</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>凡例</translation>
    </message>
    <message>
        <source>Every series of the chart; uncheck one to hide it</source>
        <translation>グラフの全系列。チェックを外すと隠れます</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲線</translation>
    </message>
    <message>
        <source>legacy %1</source>
        <translation>旧 %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Voc [V]</source>
        <translation>Voc [V]</translation>
    </message>
    <message>
        <source>Isc [A]</source>
        <translation>Isc [A]</translation>
    </message>
    <message>
        <source>Vmp [V]</source>
        <translation>Vmp [V]</translation>
    </message>
    <message>
        <source>Pmax [W]</source>
        <translation>Pmax [W]</translation>
    </message>
    <message>
        <source>FF</source>
        <translation>FF</translation>
    </message>
    <message>
        <source>efficiency [%]</source>
        <translation>効率 [%]</translation>
    </message>
    <message>
        <source>reference %1</source>
        <translation>参照 %1</translation>
    </message>
    <message>
        <source>legacy = the figures of the Start command</source>
        <translation>旧 = Start コマンドの数値</translation>
    </message>
    <message>
        <source>reference = the exact figures</source>
        <translation>参照 = 厳密な数値</translation>
    </message>
    <message>
        <source>One row for the last press and one per pin: remove button, name, legacy and reference figures; Ctrl+Z brings back the last removed pin</source>
        <translation>最後の Start とピンごとに 1 行: 外すボタン、名前、旧来と参照の数値。Ctrl+Z で最後に外したピンを戻せます</translation>
    </message>
    <message>
        <source>Family parameter</source>
        <translation>ファミリーのパラメータ</translation>
    </message>
    <message>
        <source>The parameter that varies over the family</source>
        <translation>ファミリーで変えるパラメータ</translation>
    </message>
    <message>
        <source>From</source>
        <translation>開始値</translation>
    </message>
    <message>
        <source>The family&apos;s first value</source>
        <translation>ファミリーの最初の値</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終了値</translation>
    </message>
    <message>
        <source>The family&apos;s last value</source>
        <translation>ファミリーの最後の値</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>本数</translation>
    </message>
    <message>
        <source>Number of curves, 1 to %1</source>
        <translation>曲線の本数 (1 から %1)</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>対数刻み</translation>
    </message>
    <message>
        <source>Logarithmic spacing (both ends must be greater than 0)</source>
        <translation>対数刻み (両端とも 0 より大きい値)</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Draw family</source>
        <translation>ファミリーを描画</translation>
    </message>
    <message>
        <source>Draw the family of reference curves</source>
        <translation>参照曲線のファミリーを描く</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>Clear family</source>
        <translation>ファミリーを消去</translation>
    </message>
    <message>
        <source>Remove the family and the slider&apos;s curve</source>
        <translation>ファミリーとスライダーの曲線を消す</translation>
    </message>
    <message>
        <source>Family colours</source>
        <translation>ファミリーの色</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>パラメータ</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範囲</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>スライダー</translation>
    </message>
    <message>
        <source>Moves the parameter over the family&apos;s range; the cyan curve follows</source>
        <translation>パラメータをファミリーの範囲で動かします。水色の曲線が追従します</translation>
    </message>
    <message>
        <source>(draw a family first)</source>
        <translation>(先にファミリーを描画)</translation>
    </message>
    <message>
        <source>Open CSV…</source>
        <translation>CSVを開く…</translation>
    </message>
    <message>
        <source>Open measured curve</source>
        <translation>測定曲線を開く</translation>
    </message>
    <message>
        <source>A measured curve: header V,I (A) or V,J (A/cm²), or two columns V, I</source>
        <translation>測定曲線: 見出し V,I (A) か V,J (A/cm²)、または 2 列 V, I</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(未読み込み)</translation>
    </message>
    <message>
        <source>Area S [cm²]</source>
        <translation>面積 S [cm²]</translation>
    </message>
    <message>
        <source>The measured cell&apos;s area, for a V,J file and the fit</source>
        <translation>測定したセルの面積 (V,J ファイルとフィット用)</translation>
    </message>
    <message>
        <source>Temperature T [K]</source>
        <translation>温度 T [K]</translation>
    </message>
    <message>
        <source>The measured cell&apos;s temperature; the last press&apos;s T until edited</source>
        <translation>測定したセルの温度。書き換えるまでは最後の Start の T</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>フィット</translation>
    </message>
    <message>
        <source>Fit Jo, Jph, Rs, Rsh and n (Levenberg–Marquardt) with 95 % intervals</source>
        <translation>Jo, Jph, Rs, Rsh, n をフィット (Levenberg–Marquardt、95 % 区間つき)</translation>
    </message>
    <message>
        <source>To the main window</source>
        <translation>主ウィンドウの入力欄へ</translation>
    </message>
    <message>
        <source>Put into the main window&apos;s fields</source>
        <translation>主ウィンドウの入力欄へ入れる</translation>
    </message>
    <message>
        <source>Put the fitted values into the main window&apos;s fields, rounded to what the fit can tell; then press Start</source>
        <translation>フィットした値をフィットが裏付ける桁に丸めて主ウィンドウの入力欄へ入れます。そのあと Start を押してください</translation>
    </message>
    <message>
        <source>exact digits</source>
        <translation>全桁</translation>
    </message>
    <message>
        <source>Exact digits</source>
        <translation>全桁</translation>
    </message>
    <message>
        <source>Put the fit&apos;s exact values (17 digits) instead of rounded ones</source>
        <translation>丸めずにフィットの厳密な値 (17 桁) を入れる</translation>
    </message>
    <message>
        <source>Fit result</source>
        <translation>フィット結果</translation>
    </message>
    <message>
        <source>The fitted values with their 95 % intervals</source>
        <translation>フィットした値と 95 % 区間</translation>
    </message>
    <message>
        <source>Roc [Ω]</source>
        <translation>Roc [Ω]</translation>
    </message>
    <message>
        <source>Rsc [Ω]</source>
        <translation>Rsc [Ω]</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ColourScale</name>
    <message>
        <source>%1: from %2 (light) to %3 (dark)</source>
        <translation>%1: %2 (淡) から %3 (濃) まで</translation>
    </message>
</context>
</TS>
