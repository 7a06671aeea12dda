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
        <source>A logarithmic range holds positive values only (it cannot reach 0 or below): make From and To greater than 0</source>
        <translation>対数刻みの範囲は正の値だけです (0 や負の値には届きません): 開始値と終了値を 0 より大きくしてください</translation>
    </message>
    <message>
        <source>Open a measured curve (CSV) first</source>
        <translation>先に測定データ (CSV) を開いてください</translation>
    </message>
    <message>
        <source>line %1: unknown column &apos;%2&apos; (the columns are %3)</source>
        <translation>%1 行目: 不明な列 &apos;%2&apos; です (列は %3)</translation>
    </message>
    <message>
        <source>line %1: column &apos;%2&apos; appears twice</source>
        <translation>%1 行目: 列 &apos;%2&apos; が 2 回あります</translation>
    </message>
    <message>
        <source>the file is larger than %1 MiB</source>
        <translation>ファイルが %1 MiB を超えています</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>ファイルを読めません</translation>
    </message>
    <message>
        <source>the file has no header line</source>
        <translation>ファイルに見出し行がありません</translation>
    </message>
    <message>
        <source>line %1: %2 cells, the header has %3</source>
        <translation>%1 行目: セルが %2 個ありますが、見出しは %3 個です</translation>
    </message>
    <message>
        <source>the irradiance G must not be negative; got %1 W/m^2</source>
        <translation>放射照度 G は負にできません (%1 W/m^2)</translation>
    </message>
    <message>
        <source>the irradiance G is not a finite number</source>
        <translation>放射照度 G が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the cell temperature Tc must be greater than 0 K; got %1 K</source>
        <translation>セル温度 Tc は 0 K より大きくしてください (%1 K)</translation>
    </message>
    <message>
        <source>the cell temperature Tc is not a finite number</source>
        <translation>セル温度 Tc が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the number of cells in series must be from 1 to %1; got %2</source>
        <translation>直列セル数は 1 から %1 までです (%2)</translation>
    </message>
    <message>
        <source>the band gap, its temperature coefficient and alpha_jsc must be finite numbers</source>
        <translation>バンドギャップ、その温度係数と alpha_jsc は有限の数値にしてください</translation>
    </message>
    <message>
        <source>the band gap must stay above 0 eV; it would be %1 eV</source>
        <translation>バンドギャップは 0 eV より大きくなければなりません (%1 eV になります)</translation>
    </message>
    <message>
        <source>the cell at reference conditions: %1</source>
        <translation>基準条件のセル: %1</translation>
    </message>
    <message>
        <source>the photocurrent density would be negative at this temperature (%1 A/cm^2): alpha_jsc takes it below 0</source>
        <translation>この温度では光電流密度が負になります (%1 A/cm^2): alpha_jsc で 0 を下回ります</translation>
    </message>
    <message>
        <source>the translated %1 lies above the range of a double</source>
        <translation>換算後の %1 が double の範囲を超えます</translation>
    </message>
    <message>
        <source>the translated %1 lies below the range of a double</source>
        <translation>換算後の %1 が double の範囲を下回ります</translation>
    </message>
    <message>
        <source>the datasheet&apos;s %1 is not a finite number</source>
        <translation>データシートの %1 が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the datasheet&apos;s %1 must be greater than 0; got %2</source>
        <translation>データシートの %1 は 0 より大きくしてください (%2)</translation>
    </message>
    <message>
        <source>Vmp must lie below Voc; got Vmp %1 V</source>
        <translation>Vmp は Voc より小さくしてください (Vmp %1 V)</translation>
    </message>
    <message>
        <source>Imp must lie below Isc; got Imp %1 A</source>
        <translation>Imp は Isc より小さくしてください (Imp %1 A)</translation>
    </message>
    <message>
        <source>Voc + 2 K beta_voc must stay above 0 V; got %1 V</source>
        <translation>Voc + 2 K × beta_voc は 0 V より大きくなければなりません (%1 V)</translation>
    </message>
    <message>
        <source>the area S must be a finite number above 0 cm^2; it is %1</source>
        <translation>面積 S は 0 cm^2 より大きい有限の数値にしてください (%1)</translation>
    </message>
    <message>
        <source>the temperature T must be a finite number above 0 K; it is %1</source>
        <translation>温度 T は 0 K より大きい有限の数値にしてください (%1)</translation>
    </message>
    <message>
        <source>too few points: %1, at least %2 are needed</source>
        <translation>点が少なすぎます: %1 点です (%2 点以上必要です)</translation>
    </message>
    <message>
        <source>point %1 is not a finite number</source>
        <translation>%1 番目の点が有限の数値ではありません</translation>
    </message>
    <message>
        <source>every point has the same voltage, %1 V</source>
        <translation>すべての点が同じ電圧 %1 V です</translation>
    </message>
    <message>
        <source>no point in the power quadrant and none near 0 V (the points run from %1 V to %2 V): neither an illuminated nor a dark curve can be fitted</source>
        <translation>発電象限にも 0 V 付近にも点がありません (点は %1 V から %2 V まで): 光照射時の曲線も暗時の曲線もフィットできません</translation>
    </message>
    <message>
        <source>no point beyond the knee: up to %1 V the current falls only %2 % of Isc below the shunt line, so Rs and n cannot be told apart</source>
        <translation>肩より先に点がありません: %1 V までで電流は並列抵抗の直線から Isc の %2 % しか下がらないため、Rs と n を区別できません</translation>
    </message>
    <message>
        <source>a dark curve needs points in forward bias (V &gt; 0 with a forward current); the highest voltage is %1 V</source>
        <translation>暗時の曲線には順バイアスの点 (V &gt; 0 で順方向電流) が必要です: 最高電圧は %1 V です</translation>
    </message>
    <message>
        <source>not a dark curve: it carries a photocurrent of about %1 A</source>
        <translation>暗時の曲線ではありません: 約 %1 A の光電流があります</translation>
    </message>
    <message>
        <source>%1 of %2 points lie far from every single-diode curve</source>
        <translation>%2 点中 %1 点がどの単一ダイオード曲線からも遠く離れています</translation>
    </message>
    <message>
        <source>no convergence after %1 runs of the least-squares fit</source>
        <translation>最小二乗フィットを %1 回行っても収束しません</translation>
    </message>
    <message>
        <source>dark fit (Jph = 0), least squares on the log of the current</source>
        <translation>暗時フィット (Jph = 0)、電流の対数で最小二乗</translation>
    </message>
    <message>
        <source>illuminated fit, least squares on the current</source>
        <translation>光照射時フィット、電流で最小二乗</translation>
    </message>
    <message>
        <source>the points stop before open circuit: Voc is the model&apos;s</source>
        <translation>点が開放電圧の手前で終わっています: Voc はモデルの値です</translation>
    </message>
    <message>
        <source>%1 points repeat a voltage: kept, each its own residual</source>
        <translation>%1 点が同じ電圧を繰り返しています: それぞれ別の残差として残しました</translation>
    </message>
    <message>
        <source>%1 points averaged in %2 bins of equal count for the fit</source>
        <translation>フィットのため %1 点を同数ずつ %2 区間で平均しました</translation>
    </message>
    <message>
        <source>%1 outlying points down-weighted (Huber loss)</source>
        <translation>外れ値 %1 点の重みを下げました (Huber 損失)</translation>
    </message>
    <message>
        <source>line %1: there is no header row to find the named columns in</source>
        <translation>%1 行目: 指定した列を探す見出し行がありません</translation>
    </message>
    <message>
        <source>line %1: the header has no column &quot;%2&quot;</source>
        <translation>%1 行目: 見出しに列 &quot;%2&quot; がありません</translation>
    </message>
    <message>
        <source>line %1: the current &quot;%2&quot; is not a number</source>
        <translation>%1 行目: 電流 &quot;%2&quot; は数値ではありません</translation>
    </message>
    <message>
        <source>line %1: the voltage &quot;%2&quot; is not a number</source>
        <translation>%1 行目: 電圧 &quot;%2&quot; は数値ではありません</translation>
    </message>
    <message>
        <source>line %1: the first column, &quot;%2&quot;, is not a voltage (V, U, Voltage): name the columns to read</source>
        <translation>%1 行目: 1 列目 &quot;%2&quot; は電圧 (V, U, Voltage) ではありません: 読む列を指定してください</translation>
    </message>
    <message>
        <source>line %1: the second column, &quot;%2&quot;, is not a current (I, J, Current): name the columns to read</source>
        <translation>%1 行目: 2 列目 &quot;%2&quot; は電流 (I, J, Current) ではありません: 読む列を指定してください</translation>
    </message>
    <message>
        <source>line %1: current densities need a cell area S above 0 cm^2</source>
        <translation>%1 行目: 電流密度には 0 cm^2 より大きいセル面積 S が必要です</translation>
    </message>
    <message>
        <source>line %1: the row has %2 cells; the columns read need %3</source>
        <translation>%1 行目: 行のセルは %2 個ですが、読む列には %3 個必要です</translation>
    </message>
    <message>
        <source>line %1: the point in volts and amperes lies beyond the range of a double</source>
        <translation>%1 行目: ボルトとアンペアで表した点が double の範囲を超えます</translation>
    </message>
    <message>
        <source>the file holds no rows of numbers</source>
        <translation>ファイルに数値の行がありません</translation>
    </message>
    <message>
        <source>the columns must be two names or numbers (from 1) separated by a comma, as &quot;V,I&quot;; got &quot;%1&quot;</source>
        <translation>列は &quot;V,I&quot; のようにコンマで区切った 2 つの名前または番号 (1 から) にしてください (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>%1 points, separator %2, decimal comma</source>
        <translation>%1 点、区切り %2、小数点はコンマ</translation>
    </message>
    <message>
        <source>%1 points, separator %2</source>
        <translation>%1 点、区切り %2</translation>
    </message>
    <message>
        <source>skipped %1 rows of preamble</source>
        <translation>前置きの %1 行を読み飛ばしました</translation>
    </message>
    <message>
        <source>voltage from column %1, current from column %2</source>
        <translation>電圧は %1 列目、電流は %2 列目から</translation>
    </message>
    <message>
        <source>read in %1 and %2, current density times the area</source>
        <translation>%1 と %2 で読み込み、電流密度に面積を掛けました</translation>
    </message>
    <message>
        <source>read in %1 and %2</source>
        <translation>%1 と %2 で読み込みました</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: NAME must be one of %2</source>
        <translation>&apos;%1&apos;: NAME は %2 のいずれかにしてください</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: expected NAME=FROM:TO:COUNT or NAME=FROM:TO:COUNT:log</source>
        <translation>&apos;%1&apos;: NAME=FROM:TO:COUNT または NAME=FROM:TO:COUNT:log の形にしてください</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: FROM and TO must be numbers</source>
        <translation>&apos;%1&apos;: FROM と TO は数値にしてください</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: COUNT must be a whole number from 1 to %2</source>
        <translation>&apos;%1&apos;: COUNT は 1 から %2 までの整数にしてください</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a log range needs FROM and TO above zero</source>
        <translation>&apos;%1&apos;: 対数刻みの範囲には 0 より大きい FROM と TO が必要です</translation>
    </message>
    <message>
        <source>the area S is not a finite number</source>
        <translation>面積 S が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the area S must be greater than 0 cm^2</source>
        <translation>面積 S は 0 cm^2 より大きくしてください</translation>
    </message>
    <message>
        <source>Jo is not a finite number</source>
        <translation>Jo が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the saturation current density Jo must not be negative</source>
        <translation>飽和電流密度 Jo は負にできません</translation>
    </message>
    <message>
        <source>Jph is not a finite number</source>
        <translation>Jph が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the photocurrent density Jph must not be negative</source>
        <translation>光電流密度 Jph は負にできません</translation>
    </message>
    <message>
        <source>Rs is not a finite number</source>
        <translation>Rs が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the series resistance Rs must not be negative</source>
        <translation>直列抵抗 Rs は負にできません</translation>
    </message>
    <message>
        <source>Rsh is not a finite number</source>
        <translation>Rsh が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the shunt resistance Rsh must be greater than 0 ohm</source>
        <translation>並列抵抗 Rsh は 0 Ω より大きくしてください</translation>
    </message>
    <message>
        <source>the ideality factor n is not a finite number</source>
        <translation>理想因子 n が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the ideality factor n must be greater than 0</source>
        <translation>理想因子 n は 0 より大きくしてください</translation>
    </message>
    <message>
        <source>the temperature T is not a finite number</source>
        <translation>温度 T が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the temperature T must be greater than 0 K</source>
        <translation>温度 T は 0 K より大きくしてください</translation>
    </message>
    <message>
        <source>%1 lies beyond the range of a double</source>
        <translation>%1 が double の範囲を超えます</translation>
    </message>
    <message>
        <source>%1 lies below the range of a double at full precision (smaller than 2.2e-308 in magnitude)</source>
        <translation>%1 が完全な精度の double の範囲を下回ります (絶対値が 2.2e-308 未満)</translation>
    </message>
    <message>
        <source>no maximum power point: without photocurrent the cell delivers no power</source>
        <translation>最大電力点がありません: 光電流がないとセルは電力を出しません</translation>
    </message>
    <message>
        <source>no maximum power point: the cell delivers no power between 0 V and Voc</source>
        <translation>最大電力点がありません: 0 V から Voc の間でセルは電力を出しません</translation>
    </message>
    <message>
        <source>%1 is infinite: without light, diode current or shunt no current flows</source>
        <translation>%1 は無限大です: 光もダイオード電流も並列抵抗もなく、電流が流れません</translation>
    </message>
    <message>
        <source>the voltage and current lists differ in length</source>
        <translation>電圧と電流のリストの長さが違います</translation>
    </message>
    <message>
        <source>voltage %1 is not a finite number</source>
        <translation>電圧 %1 が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the current at point %1 lies beyond the range of a double</source>
        <translation>%1 番目の点の電流が double の範囲を超えます</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <translation>%1: &apos;%2&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>Ns: &apos;%1&apos; is not a whole number</source>
        <translation>Ns: &apos;%1&apos; は整数ではありません</translation>
    </message>
    <message>
        <source>the fields could not be read, so there is no reference curve</source>
        <translation>入力欄を読めないため、基準曲線はありません</translation>
    </message>
    <message>
        <source>line %1: the voltage and the current cannot both be read from column %2</source>
        <translation>%1 行目: 電圧と電流を同じ列 %2 から読むことはできません</translation>
    </message>
    <message>
        <source>the rows have at most %1 cells; the columns read need %2</source>
        <translation>行のセルは多くても %1 個ですが、読む列には %2 個必要です</translation>
    </message>
    <message>
        <source>the voltage and the current cannot both be read from column %1</source>
        <translation>電圧と電流を同じ列 %1 から読むことはできません</translation>
    </message>
    <message>
        <source>no rows of numbers separated by &apos;,&apos;, &apos;;&apos;, a tab or blanks at the end of the file</source>
        <translation>ファイルの末尾に &apos;,&apos;、&apos;;&apos;、タブまたは空白で区切った数値の行がありません</translation>
    </message>
    <message>
        <source>the datasheet&apos;s %1 must be below 0 (Voc falls as the cell warms); got %2</source>
        <translation>データシートの %1 は 0 より小さくしてください (セルが温まると Voc は下がります) (%2)</translation>
    </message>
    <message>
        <source>no physical solution: the datasheet needs a negative series resistance (%1 ohm for the module) to reach Vmp and Imp</source>
        <translation>物理的な解がありません: Vmp と Imp を満たすには負の直列抵抗が必要です (モジュールで %1 Ω)</translation>
    </message>
    <message>
        <source>no physical solution: the datasheet needs an infinite shunt resistance to reach Vmp and Imp</source>
        <translation>物理的な解がありません: Vmp と Imp を満たすには無限大の並列抵抗が必要です</translation>
    </message>
    <message>
        <source>no physical solution: the datasheet needs a negative shunt resistance (%1 ohm for the module) to reach Vmp and Imp</source>
        <translation>物理的な解がありません: Vmp と Imp を満たすには負の並列抵抗が必要です (モジュールで %1 Ω)</translation>
    </message>
    <message>
        <source>no physical solution: the saturation current would be %1 A (from Voc, beta_voc and alpha_isc)</source>
        <translation>物理的な解がありません: 飽和電流が %1 A になります (Voc、beta_voc、alpha_isc から)</translation>
    </message>
    <message>
        <source>no physical solution: the photocurrent would be %1 A (from Isc)</source>
        <translation>物理的な解がありません: 光電流が %1 A になります (Isc から)</translation>
    </message>
    <message>
        <source>the parameters per cell lie beyond the range of a double (check beta_voc and the cells in series)</source>
        <translation>セルあたりのパラメータが double の範囲を超えます (beta_voc と直列セル数を確認してください)</translation>
    </message>
    <message>
        <source>no parameters meet the five conditions of Voc, Isc, Vmp, Imp, alpha_isc and beta_voc: the search ended %1 away (relative)</source>
        <translation>Voc、Isc、Vmp、Imp、alpha_isc、beta_voc の 5 つの条件を満たすパラメータがありません: 探索は相対誤差 %1 で止まりました</translation>
    </message>
    <message>
        <source>the band gap (Eg_ref) must be a finite number above 0 eV at T and T + 2 K, with a finite temperature coefficient (dEg/dT); got %1</source>
        <translation>バンドギャップ (Eg_ref) は T と T + 2 K で 0 eV より大きい有限の数値、温度係数 (dEg/dT) も有限でなければなりません (%1)</translation>
    </message>
    <message>
        <source>line %1: the units &quot;%2&quot; disagree with the header&apos;s &quot;%3&quot; in column %4</source>
        <translation>%1 行目: %4 列目の単位 &quot;%2&quot; が見出しの &quot;%3&quot; と食い違っています</translation>
    </message>
    <message>
        <source>line %1: unknown voltage unit &quot;%2&quot; (known: V, mV, uV, µV, μV, kV)</source>
        <translation>%1 行目: 不明な電圧の単位 &quot;%2&quot; です (使える単位: V, mV, uV, µV, μV, kV)</translation>
    </message>
    <message>
        <source>line %1: unknown current unit &quot;%2&quot; (known: A, mA, uA, µA, μA, nA, pA, or one of them per cm2 or m2)</source>
        <translation>%1 行目: 不明な電流の単位 &quot;%2&quot; です (使える単位: A, mA, uA, µA, μA, nA, pA、またはそれぞれの cm2 あたり・m2 あたり)</translation>
    </message>
    <message>
        <source>the file starts as UTF-16 text but is not valid UTF-16: save it as UTF-8 or plain text</source>
        <translation>ファイルは UTF-16 で始まっていますが、正しい UTF-16 ではありません: UTF-8 またはテキストとして保存してください</translation>
    </message>
    <message>
        <source>check the file&apos;s current unit (mA read as A?) and the area S (--S)</source>
        <translation>ファイルの電流の単位 (mA を A として読んでいませんか) と面積 S (--S) を確認してください</translation>
    </message>
    <message>
        <source>check the area S (--S) and Jph (--Jph: a current in mA typed as A?)</source>
        <translation>面積 S (--S) と Jph (--Jph: mA の値を A として入力していませんか) を確認してください</translation>
    </message>
    <message>
        <source>check the cells in series (--cells) and the area S (--S)</source>
        <translation>直列セル数 (--cells) と面積 S (--S) を確認してください</translation>
    </message>
    <message>
        <source>the efficiency, %1 %, exceeds 100 %: no cell delivers more power than the light it receives</source>
        <translation>効率 %1 % が 100 % を超えています: 受けた光より大きな電力を出すセルはありません</translation>
    </message>
    <message>
        <source>Jph, %1 A/cm^2, exceeds the 0.07 A/cm^2 that one sun can give a single junction</source>
        <translation>Jph %1 A/cm^2 が、1 sun で単接合が得られる 0.07 A/cm^2 を超えています</translation>
    </message>
    <message>
        <source>n per cell, %1, lies outside the 0.8 to 3 that cells show</source>
        <translation>セルあたりの n (%1) が、セルで見られる 0.8〜3 の範囲外です</translation>
    </message>
    <message>
        <source>Count: &apos;%1&apos; is not a whole number from %2 to %3</source>
        <translation>本数: &apos;%1&apos; は %2 から %3 までの整数ではありません</translation>
    </message>
    <message>
        <source>the file holds NUL bytes, as UTF-16 text without a byte-order mark does: save it as UTF-8 or plain text</source>
        <translation>ファイルに NUL バイトがあります (バイト順マークのない UTF-16 テキストのようです): UTF-8 またはテキストとして保存してください</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is too large</source>
        <translation>%1: &apos;%2&apos; は大きすぎます</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a whole number from %3 to %4</source>
        <translation>%1: &apos;%2&apos; は %3 から %4 までの整数ではありません</translation>
    </message>
    <message>
        <source>the number of cells in series must be a whole number from 1 to 100000, not %1</source>
        <translation>直列セル数は 1 から 100000 までの整数でなければなりません (%1)</translation>
    </message>
    <message>
        <source>the %1 is not a finite number</source>
        <translation>%1 が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the breakdown voltage VBR must be below 0 V, not %1 V</source>
        <translation>降伏電圧 VBR は 0 V より低くなければなりません (%1 V)</translation>
    </message>
    <message>
        <source>the %1 must not be negative, not %2</source>
        <translation>%1 は負であってはなりません (%2)</translation>
    </message>
    <message>
        <source>the breakdown factor B = %1 is too large for its exponent: the current would no longer fall with the voltage in forward bias</source>
        <translation>降伏係数 B = %1 はその指数に対して大きすぎます: 順方向で電流が電圧とともに減らなくなります</translation>
    </message>
    <message>
        <source>the value asked for is not a finite number</source>
        <translation>指定された値が有限の数値ではありません</translation>
    </message>
    <message>
        <source>no current: without series resistance the voltage must be above the breakdown voltage %1 V</source>
        <translation>電流がありません: 直列抵抗がないとき、電圧は降伏電圧 %1 V より高くなければなりません</translation>
    </message>
    <message>
        <source>no voltage delivers this current: the cell&apos;s current stays below %1 A</source>
        <translation>この電流を出す電圧はありません: セルの電流は %1 A 未満にとどまります</translation>
    </message>
    <message>
        <source>no diode and no shunt: the current is the photocurrent at every voltage</source>
        <translation>ダイオードも並列抵抗もありません: 電流はどの電圧でも光電流のままです</translation>
    </message>
    <message>
        <source>the value is beyond the double range</source>
        <translation>値が double の範囲を超えます</translation>
    </message>
    <message>
        <source>the value is below the range where a double keeps 15 digits</source>
        <translation>値が、double が 15 桁を保てる範囲より小さくなります</translation>
    </message>
    <message>
        <source>Start in the main window will stop with an error box: a field&apos;s text is not a number</source>
        <translation>メインウィンドウの開始はエラーで止まります: 数値でない入力欄があります</translation>
    </message>
    <message>
        <source>Start in the main window cannot finish this cell and will stop with an error box: its scan follows currents up to 5 mA, and this cell&apos;s short-circuit current is %1 A (a smaller area S brings it within reach)</source>
        <translation>メインウィンドウの開始はこのセルを計算しきれず、エラーで止まります: その走査が追える電流は 5 mA までで、このセルの短絡電流は %1 A です (面積 S を小さくすると範囲に入ります)</translation>
    </message>
    <message>
        <source>Start in the main window cannot finish this cell and will stop with an error box: its sweep ends at 0.8 V, and this cell&apos;s open-circuit voltage is %1 V</source>
        <translation>メインウィンドウの開始はこのセルを計算しきれず、エラーで止まります: その掃引は 0.8 V で終わり、このセルの開放電圧は %1 V です</translation>
    </message>
    <message>
        <source>Start in the main window cannot finish this cell and will stop with an error box: its fixed scan cannot follow this cell&apos;s curve</source>
        <translation>メインウィンドウの開始はこのセルを計算しきれず、エラーで止まります: 固定の走査ではこのセルの曲線を追えません</translation>
    </message>
    <message>
        <source>a division by zero</source>
        <translation>0 による除算</translation>
    </message>
    <message>
        <source>an invalid floating-point operation</source>
        <translation>無効な浮動小数点演算</translation>
    </message>
    <message>
        <source>a floating-point overflow</source>
        <translation>浮動小数点数のオーバーフロー</translation>
    </message>
    <message>
        <source>a field that is not a number</source>
        <translation>数値でない入力欄</translation>
    </message>
    <message>
        <source>an error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The %1 axis: &apos;%2&apos; is not a number</source>
        <translation>%1軸：「%2」は数値ではありません</translation>
    </message>
    <message>
        <source>The %1 axis: the lower limit must be below the upper one</source>
        <translation>%1軸：下限は上限より小さくしてください</translation>
    </message>
    <message>
        <source>The %1 axis is logarithmic: its lower limit must be above zero</source>
        <translation>%1軸は対数軸です：下限は 0 より大きくしてください</translation>
    </message>
    <message>
        <source>the data cannot pin %1: its 95 % interval is open on both sides</source>
        <translation>データからは %1 を決められません: その 95 % 区間は両側とも開いています</translation>
    </message>
    <message>
        <source>the data bound %1 only from above: its 95 % interval has no lower end</source>
        <translation>データは %1 を上からしか抑えられません: その 95 % 区間には下限がありません</translation>
    </message>
    <message>
        <source>the data bound %1 only from below: its 95 % interval has no upper end</source>
        <translation>データは %1 を下からしか抑えられません: その 95 % 区間には上限がありません</translation>
    </message>
    <message>
        <source>the string has no cells</source>
        <translation>ストリングにセルがありません</translation>
    </message>
    <message>
        <source>a string has at most 100000 cells, not %1</source>
        <translation>ストリングのセルは 100000 個までです (%1)</translation>
    </message>
    <message>
        <source>cell %1: the irradiance must be above 0 W/m^2, not %2</source>
        <translation>セル %1: 照度は 0 W/m^2 より大きくなければなりません (%2)</translation>
    </message>
    <message>
        <source>bypass group %1 must have at least one cell, not %2</source>
        <translation>バイパスグループ %1 には 1 個以上のセルが必要です (%2)</translation>
    </message>
    <message>
        <source>the bypass groups hold %1 cells, the string has %2</source>
        <translation>バイパスグループのセル数は %1、ストリングのセル数は %2 です</translation>
    </message>
    <message>
        <source>the bypass voltage must be a finite number above 0 V, not %1</source>
        <translation>バイパス電圧は 0 V より大きい有限の数値でなければなりません (%1)</translation>
    </message>
    <message>
        <source>cell %1: %2</source>
        <translation>セル %1: %2</translation>
    </message>
    <message>
        <source>the string current asked for is not a finite number</source>
        <translation>指定されたストリング電流が有限の数値ではありません</translation>
    </message>
    <message>
        <source>cell %1 cannot carry %2 A</source>
        <translation>セル %1 は %2 A を流せません</translation>
    </message>
    <message>
        <source>a value of the string is beyond the double range</source>
        <translation>ストリングの値が double の範囲を超えます</translation>
    </message>
    <message>
        <source>the second diode&apos;s %1 is not a finite number</source>
        <translation>第 2 ダイオードの %1 が有限の数値ではありません</translation>
    </message>
    <message>
        <source>the second diode&apos;s Jo2 must not be negative, not %1 A/cm^2</source>
        <translation>第 2 ダイオードの Jo2 は負であってはなりません (%1 A/cm^2)</translation>
    </message>
    <message>
        <source>the second diode&apos;s ideality n2 must be above 0, not %1</source>
        <translation>第 2 ダイオードの理想係数 n2 は 0 より大きくなければなりません (%1)</translation>
    </message>
    <message>
        <source>Lowest voltage: &apos;%1&apos; is not a number</source>
        <translation>最低電圧: &apos;%1&apos; は数値ではありません</translation>
    </message>
    <message>
        <source>Lowest voltage: &apos;%1&apos; is too large</source>
        <translation>最低電圧: &apos;%1&apos; は大きすぎます</translation>
    </message>
    <message>
        <source>Reverse bias: the lowest voltage must lie from %1 V to below %2 V</source>
        <translation>逆バイアス: 最低電圧は %1 V 以上 %2 V 未満にしてください</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: cell-irradiance[K] varies item K of --cell-irradiance (K from 1)</source>
        <translation>&apos;%1&apos;: cell-irradiance[K] は --cell-irradiance の K 番目の項目を変化させます (K は 1 から)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: only cell-irradiance[K] names an item</source>
        <translation>&apos;%1&apos;: 項目を指定できるのは cell-irradiance[K] だけです</translation>
    </message>
    <message>
        <source>the measured curve needs as many lines as points, and one point at least</source>
        <translation>測定曲線には点と同じ数の行番号と、少なくとも 1 点が必要です</translation>
    </message>
    <message>
        <source>a measured point is not a finite number</source>
        <translation>測定点が有限の数値ではありません</translation>
    </message>
    <message>
        <source>unknown voltage unit &quot;%1&quot;</source>
        <translation>不明な電圧の単位 &quot;%1&quot; です</translation>
    </message>
    <message>
        <source>unknown current unit &quot;%1&quot;</source>
        <translation>不明な電流の単位 &quot;%1&quot; です</translation>
    </message>
    <message>
        <source>Cells: &apos;%1&apos; is not a whole number from %2 to %3</source>
        <translation>セル数: &apos;%1&apos; は %2 から %3 までの整数ではありません</translation>
    </message>
    <message>
        <source>Bypass groups: &apos;%1&apos; is not a whole number of cells from %2 to %3</source>
        <translation>バイパスグループ: &apos;%1&apos; は %2 から %3 までのセル数 (整数) ではありません</translation>
    </message>
    <message>
        <source>%1 cells do not make groups of %2: give each group&apos;s cells in string order, separated by &apos;%3&apos;</source>
        <translation>%1 セルは %2 セルずつのグループに分けられません: 各グループのセル数をストリングの順に &apos;%3&apos; で区切って入力してください</translation>
    </message>
    <message>
        <source>G: the irradiance must be above 0 W/m^2, not %1</source>
        <translation>G: 放射照度は 0 W/m^2 より大きくしてください (%1)</translation>
    </message>
    <message>
        <source>No string to pin: it could not be computed</source>
        <translation>ピン留めするストリングがありません: 計算できませんでした</translation>
    </message>
    <message>
        <source>At most %1 strings can be pinned: remove one first</source>
        <translation>ピン留めできるストリングは %1 本までです: 先に 1 本外してください</translation>
    </message>
    <message>
        <source>the shaded string needs 1 to %1 cells, each with its irradiance</source>
        <translation>影のストリングには 1～%1 個のセルと、各セルの放射照度が必要です</translation>
    </message>
    <message>
        <source>%1 outlying bins left out of the fit</source>
        <translation>外れ値の区間 %1 個をフィットから除外しました</translation>
    </message>
    <message>
        <source>%1 outlying points left out of the fit</source>
        <translation>外れ値 %1 点をフィットから除外しました</translation>
    </message>
</context>
<context>
    <name>SessionFile</name>
    <message>
        <source>the entry &quot;%1&quot; is missing or not what it should be</source>
        <translation>項目 &quot;%1&quot; がないか、正しくありません</translation>
    </message>
    <message>
        <source>it is not a saved session (not a JSON object)</source>
        <translation>保存したセッションではありません (JSON オブジェクトではありません)</translation>
    </message>
    <message>
        <source>it is not a saved session of this window (no format &quot;%1&quot;)</source>
        <translation>このウィンドウで保存したセッションではありません (format &quot;%1&quot; がありません)</translation>
    </message>
    <message>
        <source>it was saved by a newer version of the program (session version %1)</source>
        <translation>新しい版のプログラムで保存されています (セッションの版 %1)</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::AnalysisWindow</name>
    <message>
        <source>I-V analysis</source>
        <translation>I-V解析</translation>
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
        <source>Put the fit&apos;s exact values into the main window&apos;s fields: press Start</source>
        <translation>フィットの厳密な値を主ウィンドウの入力欄に入れました: Start を押してください</translation>
    </message>
    <message>
        <source>Put the fitted values, rounded to the digits their 95 % intervals support, into the main window&apos;s fields (&quot;exact digits&quot; puts all): press Start</source>
        <translation>フィットした値を 95 % 区間が裏付ける桁に丸めて主ウィンドウの入力欄に入れました (「全桁」で全桁を入れます): Start を押してください</translation>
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
        <source>No parameters from the datasheet: %1</source>
        <translation>データシートからパラメータを求められません: %1</translation>
    </message>
    <message>
        <source>Put the datasheet&apos;s cell parameters into the main window&apos;s fields: press Start</source>
        <translation>データシートから求めたセルのパラメータを主ウィンドウの入力欄に入れました: Start を押してください</translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation>データシート</translation>
    </message>
    <message>
        <source>Send to the main window</source>
        <translation>メインウィンドウへ送る</translation>
    </message>
    <message>
        <source>The figures and curves of this window are exact and not affected. Send the values anyway?</source>
        <translation>このウィンドウの値と曲線は厳密なままで、影響はありません。それでも値を送りますか?</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>それでも送る</translation>
    </message>
    <message>
        <source>The family was drawn around the cell before the last Start, while the slider follows the new one: draw the family again to bring it up to date</source>
        <translation>ファミリーは前回の Start より前のセルをもとに描かれています（スライダーは新しいセルに従います）。最新にするにはファミリーを描き直してください</translation>
    </message>
    <message>
        <source>Cell model</source>
        <translation>セルモデル</translation>
    </message>
    <message>
        <source>Put the two-diode fit&apos;s values into the main window&apos;s fields and its Jo2 and n2 into the cell model: press Start</source>
        <translation>2ダイオードフィットの値をメインウィンドウの入力欄に、Jo2 と n2 をセルモデルに入れました: 開始を押してください</translation>
    </message>
    <message>
        <source>Cell model: %1</source>
        <translation>セルモデル: %1</translation>
    </message>
    <message>
        <source>Cell model: single diode, no breakdown</source>
        <translation>セルモデル: 1ダイオード、降伏なし</translation>
    </message>
    <message>
        <source>Cell model applied</source>
        <translation>セルモデルを適用しました</translation>
    </message>
    <message>
        <source>Saved session (*.json);;All files (*)</source>
        <translation>保存したセッション (*.json);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>セッション</translation>
    </message>
    <message>
        <source>Save the pins, the family and the measured data to a file, or open them again</source>
        <translation>ピン、ファミリー、測定データをファイルに保存し、また開きます</translation>
    </message>
    <message>
        <source>Save session…</source>
        <translation>セッションを保存…</translation>
    </message>
    <message>
        <source>Open session…</source>
        <translation>セッションを開く…</translation>
    </message>
    <message>
        <source>Save the session</source>
        <translation>セッションを保存</translation>
    </message>
    <message>
        <source>Open a saved session</source>
        <translation>保存したセッションを開く</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large for a saved session</source>
        <translation>&apos;%1&apos; は保存したセッションとしては大きすぎます</translation>
    </message>
    <message>
        <source>Cannot open the session &apos;%1&apos;: %2</source>
        <translation>セッション &apos;%1&apos; を開けません: %2</translation>
    </message>
    <message numerus="yes">
        <source>Opened the session &apos;%1&apos;: %n pin(s)</source>
        <translation>
            <numerusform>セッション &apos;%1&apos; を開きました: ピン %n 本</numerusform>
        </translation>
    </message>
    <message>
        <source>Curves and figures, family of curves, measured data and fit, datasheet, cell model, shaded string</source>
        <translation>曲線と特性値、曲線群、測定データとフィット、データシート、セルモデル、部分影のストリング</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos;: %2</source>
        <translation>&apos;%1&apos; を読めません: %2</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::AxisLimitsDialog</name>
    <message>
        <source>Axis limits</source>
        <translation>軸の範囲</translation>
    </message>
    <message>
        <source>Voltage from [V]</source>
        <translation>電圧の下限 [V]</translation>
    </message>
    <message>
        <source>Voltage axis from</source>
        <translation>電圧軸の下限</translation>
    </message>
    <message>
        <source>Voltage to [V]</source>
        <translation>電圧の上限 [V]</translation>
    </message>
    <message>
        <source>Voltage axis to</source>
        <translation>電圧軸の上限</translation>
    </message>
    <message>
        <source>Current from [%1]</source>
        <translation>電流の下限 [%1]</translation>
    </message>
    <message>
        <source>Current axis from</source>
        <translation>電流軸の下限</translation>
    </message>
    <message>
        <source>Current to [%1]</source>
        <translation>電流の上限 [%1]</translation>
    </message>
    <message>
        <source>Current axis to</source>
        <translation>電流軸の上限</translation>
    </message>
    <message>
        <source>Why not</source>
        <translation>設定できない理由</translation>
    </message>
    <message>
        <source>Why the limits cannot be set</source>
        <translation>範囲を設定できない理由</translation>
    </message>
    <message>
        <source>voltage</source>
        <translation>電圧</translation>
    </message>
    <message>
        <source>current</source>
        <translation>電流</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ChartAxes</name>
    <message>
        <source>voltage V [V]</source>
        <translation>電圧 V [V]</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ChartOutput</name>
    <message>
        <source>PNG…</source>
        <translation>PNG保存…</translation>
    </message>
    <message>
        <source>Save the chart as PNG</source>
        <translation>グラフをPNGで保存</translation>
    </message>
    <message>
        <source>The chart as shown, with its legend, as a smooth PNG picture at the screen&apos;s size or at 300 or 600 dpi for print</source>
        <translation>表示中のグラフを凡例付きで、なめらかな PNG 画像として保存します（画面の大きさ、または印刷用の 300・600 dpi）</translation>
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
        <source>PNG, %1 dpi for print (*.png)</source>
        <translation>PNG、印刷用 %1 dpi (*.png)</translation>
    </message>
    <message>
        <source>PNG, the screen&apos;s size (*.png)</source>
        <translation>PNG、画面の大きさ (*.png)</translation>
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
        <source>Copied the chart as a picture</source>
        <translation>グラフを画像としてコピーしました</translation>
    </message>
    <message>
        <source>Print the chart</source>
        <translation>グラフを印刷</translation>
    </message>
    <message>
        <source>Printed the chart</source>
        <translation>グラフを印刷しました</translation>
    </message>
    <message>
        <source>Cannot print: the printer could not be started</source>
        <translation>印刷できません：プリンターを開始できませんでした</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ChartPanel</name>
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
        <source>slider</source>
        <translation>スライダー</translation>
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
        <source>P legacy</source>
        <translation>P 旧来</translation>
    </message>
    <message>
        <source>P reference</source>
        <translation>P 参照</translation>
    </message>
    <message>
        <source>The slider&apos;s value cannot be solved: %1</source>
        <translation>スライダーの値では解けません: %1</translation>
    </message>
    <message>
        <source>|current| |I| [%1]</source>
        <translation>電流の絶対値 |I| [%1]</translation>
    </message>
    <message>
        <source>P slider</source>
        <translation>P スライダー</translation>
    </message>
    <message>
        <source>P %1</source>
        <translation>P %1</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ChartToolBar</name>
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
        <source>Print…</source>
        <translation>印刷…</translation>
    </message>
    <message>
        <source>Print the chart</source>
        <translation>グラフを印刷</translation>
    </message>
    <message>
        <source>The chart with its legend on a printer, as large as the page allows</source>
        <translation>グラフを凡例付きで、用紙に収まる最大の大きさで印刷します</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ColourScale</name>
    <message>
        <source>%1: from %2 (light) to %3 (dark)</source>
        <translation>%1: %2 (淡) から %3 (濃) まで</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ColumnChooser</name>
    <message>
        <source>Columns of the measured file</source>
        <translation>測定ファイルの列</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>%1 列目</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>as in the file</source>
        <translation>ファイルのとおり</translation>
    </message>
    <message>
        <source>Voltage column</source>
        <translation>電圧の列</translation>
    </message>
    <message>
        <source>The column of the voltages</source>
        <translation>電圧が入っている列</translation>
    </message>
    <message>
        <source>Current column</source>
        <translation>電流の列</translation>
    </message>
    <message>
        <source>The column of the currents or current densities</source>
        <translation>電流または電流密度が入っている列</translation>
    </message>
    <message>
        <source>Voltage unit</source>
        <translation>電圧の単位</translation>
    </message>
    <message>
        <source>The voltages&apos; unit: as the file&apos;s header says, or this one</source>
        <translation>電圧の単位: ファイルの見出しのとおり、またはここで選んだ単位</translation>
    </message>
    <message>
        <source>Current unit</source>
        <translation>電流の単位</translation>
    </message>
    <message>
        <source>The currents&apos; unit: as the file&apos;s header says, or this one (a density per area is multiplied by S)</source>
        <translation>電流の単位: ファイルの見出しのとおり、またはここで選んだ単位 (面積あたりの密度には S を掛けます)</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::DataCursor</name>
    <message>
        <source>V = —   I = —   P = —</source>
        <translation>V = —   I = —   P = —</translation>
    </message>
    <message>
        <source>V = %1 V   I = %2 %3   P = %4 %5</source>
        <translation>V = %1 V   I = %2 %3   P = %4 %5</translation>
    </message>
    <message>
        <source>%1   (%2)</source>
        <translation>%1   （%2）</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::DatasheetPanel</name>
    <message>
        <source>Voc [V]</source>
        <translation>Voc [V]</translation>
    </message>
    <message>
        <source>The module&apos;s open-circuit voltage</source>
        <translation>モジュールの開放電圧</translation>
    </message>
    <message>
        <source>Isc [A]</source>
        <translation>Isc [A]</translation>
    </message>
    <message>
        <source>The module&apos;s short-circuit current</source>
        <translation>モジュールの短絡電流</translation>
    </message>
    <message>
        <source>Vmp [V]</source>
        <translation>Vmp [V]</translation>
    </message>
    <message>
        <source>The module&apos;s voltage at maximum power</source>
        <translation>モジュールの最大電力点の電圧</translation>
    </message>
    <message>
        <source>Imp [A]</source>
        <translation>Imp [A]</translation>
    </message>
    <message>
        <source>The module&apos;s current at maximum power</source>
        <translation>モジュールの最大電力点の電流</translation>
    </message>
    <message>
        <source>α Isc [A/K]</source>
        <translation>α Isc [A/K]</translation>
    </message>
    <message>
        <source>Temperature coefficient of Isc</source>
        <translation>Isc の温度係数</translation>
    </message>
    <message>
        <source>β Voc [V/K]</source>
        <translation>β Voc [V/K]</translation>
    </message>
    <message>
        <source>Temperature coefficient of Voc</source>
        <translation>Voc の温度係数</translation>
    </message>
    <message>
        <source>Ns</source>
        <translation>Ns</translation>
    </message>
    <message>
        <source>Number of cells in series</source>
        <translation>直列セル数</translation>
    </message>
    <message>
        <source>S [cm²]</source>
        <translation>S [cm²]</translation>
    </message>
    <message>
        <source>Area of one cell</source>
        <translation>セル 1 枚の面積</translation>
    </message>
    <message>
        <source>T [K]</source>
        <translation>T [K]</translation>
    </message>
    <message>
        <source>Temperature of the datasheet&apos;s reference conditions</source>
        <translation>データシートの基準条件の温度</translation>
    </message>
    <message>
        <source>Parameters to the main window</source>
        <translation>パラメータを主ウィンドウへ</translation>
    </message>
    <message>
        <source>Parameters from the datasheet</source>
        <translation>データシートからのパラメータ</translation>
    </message>
    <message>
        <source>Find Jo, Jph, Rs, Rsh and n per cell that meet the datasheet exactly (De Soto) and put them into the main window&apos;s fields; then press Start</source>
        <translation>データシートを厳密に満たすセルあたりの Jo、Jph、Rs、Rsh、n を求め (De Soto)、主ウィンドウの入力欄へ入れます。そのあと Start を押してください</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::FamilyPanel</name>
    <message>
        <source>%1 (irradiance)</source>
        <translation>%1 (放射照度)</translation>
    </message>
    <message>
        <source>%1 (cell temperature)</source>
        <translation>%1 (セル温度)</translation>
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
        <source> (logarithmic)</source>
        <translation> (対数)</translation>
    </message>
    <message>
        <source>Drawn around the cell before the last Start: Draw again for the new cell</source>
        <translation>前回の Start より前のセルで描かれています：新しいセルで「描画」し直してください</translation>
    </message>
    <message>
        <source>Family out of date</source>
        <translation>古いファミリー</translation>
    </message>
    <message>
        <source>Says when the family belongs to an earlier cell than the slider</source>
        <translation>ファミリーがスライダーより前のセルのものであることを示します</translation>
    </message>
    <message>
        <source>%1 (breakdown factor)</source>
        <translation>%1 (降伏係数)</translation>
    </message>
    <message>
        <source>%1 (breakdown voltage)</source>
        <translation>%1 (降伏電圧)</translation>
    </message>
    <message>
        <source>%1 (breakdown exponent)</source>
        <translation>%1 (降伏指数)</translation>
    </message>
    <message>
        <source>%1 (second diode)</source>
        <translation>%1 (2つ目のダイオード)</translation>
    </message>
    <message>
        <source>%1 (second diode&apos;s ideality)</source>
        <translation>%1 (2つ目のダイオードの理想係数)</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::MeasuredCommands</name>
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
    <message numerus="yes">
        <source>Read the measured data: %n point(s)</source>
        <translation>
            <numerusform>測定データを読み込みました: %n 点</numerusform>
        </translation>
    </message>
    <message>
        <source>No columns to choose: %1</source>
        <translation>選べる列がありません: %1</translation>
    </message>
    <message>
        <source>Cannot read &apos;%1&apos; with these columns: %2</source>
        <translation>この列では &apos;%1&apos; を読めません: %2</translation>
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
</context>
<context>
    <name>brenvik::analysis::MeasuredPanel</name>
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
    <message numerus="yes">
        <source>%1 (%n point(s))</source>
        <translation>
            <numerusform>%1 (%n 点)</numerusform>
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
    <message>
        <source>Left out (outliers): line(s) %1</source>
        <translation>除外した点 (外れ値): %1 行目</translation>
    </message>
    <message>
        <source>single diode</source>
        <translation>1ダイオード</translation>
    </message>
    <message>
        <source>Fit model</source>
        <translation>フィットのモデル</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>モデル</translation>
    </message>
    <message>
        <source>BIC: two diode %1, single diode %2: %3</source>
        <translation>BIC: 2ダイオード %1、1ダイオード %2: %3</translation>
    </message>
    <message>
        <source>the second diode is warranted</source>
        <translation>2つ目のダイオードは妥当です</translation>
    </message>
    <message>
        <source>the single diode suffices</source>
        <translation>1ダイオードで十分です</translation>
    </message>
    <message>
        <source>Columns…</source>
        <translation>列…</translation>
    </message>
    <message>
        <source>Choose the columns</source>
        <translation>列を選ぶ</translation>
    </message>
    <message>
        <source>Choose the voltage and current columns of the file, and their units, and read it again</source>
        <translation>ファイルの電圧と電流の列とその単位を選び、読み直します</translation>
    </message>
    <message numerus="yes">
        <source>Fit (95 % intervals), %n point(s), %1:</source>
        <translation>
            <numerusform>フィット結果 (95 % 区間), %n 点, %1:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Two-diode fit (95 % intervals), %n point(s):</source>
        <translation>
            <numerusform>2ダイオードフィット結果 (95 % 区間), %n 点:</numerusform>
        </translation>
    </message>
    <message>
        <source>two diode</source>
        <translation>2ダイオード</translation>
    </message>
    <message>
        <source>Fit the single-diode model, or the two-diode model (n = 1, n2 = 2) with Jo2 beside it, compared by BIC</source>
        <translation>1ダイオードモデル、または Jo2 を加えた2ダイオードモデル (n = 1, n2 = 2) をフィットし、BIC で比較します</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::PhysicsPanel</name>
    <message>
        <source>single diode</source>
        <translation>1ダイオード</translation>
    </message>
    <message>
        <source>two diode</source>
        <translation>2ダイオード</translation>
    </message>
    <message>
        <source>Diode model</source>
        <translation>ダイオードモデル</translation>
    </message>
    <message>
        <source>The single-diode model of the main window, or a second diode (recombination, Jo2 and n2) beside it</source>
        <translation>メインウィンドウの1ダイオードモデル、またはそれに2つ目のダイオード (再結合、Jo2 と n2) を加えたもの</translation>
    </message>
    <message>
        <source>Jo2 [A/cm²]</source>
        <translation>Jo2 [A/cm²]</translation>
    </message>
    <message>
        <source>The second diode&apos;s saturation current density</source>
        <translation>2つ目のダイオードの飽和電流密度</translation>
    </message>
    <message>
        <source>n2</source>
        <translation>n2</translation>
    </message>
    <message>
        <source>The second diode&apos;s ideality factor</source>
        <translation>2つ目のダイオードの理想係数</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Breakdown factor B of Bishop&apos;s term; 0: no breakdown</source>
        <translation>Bishop の項の降伏係数 B。0: 降伏なし</translation>
    </message>
    <message>
        <source>VBR [V]</source>
        <translation>VBR [V]</translation>
    </message>
    <message>
        <source>Breakdown voltage, below 0 V</source>
        <translation>降伏電圧 (0 V 未満)</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Breakdown exponent</source>
        <translation>降伏指数</translation>
    </message>
    <message>
        <source>down to [V]</source>
        <translation>最低電圧 [V]</translation>
    </message>
    <message>
        <source>The curves&apos; lowest voltage in reverse bias</source>
        <translation>逆バイアスでの曲線の最低電圧</translation>
    </message>
    <message>
        <source>Reverse bias</source>
        <translation>逆バイアス</translation>
    </message>
    <message>
        <source>Run the curves below −0.2 V, to the breakdown and its asymptote</source>
        <translation>曲線を −0.2 V より下、降伏とその漸近線まで描きます</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Apply the cell model</source>
        <translation>セルモデルを適用</translation>
    </message>
    <message>
        <source>Draw the reference curve, family and slider with this model</source>
        <translation>このモデルで基準曲線、曲線群、スライダーを描きます</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>モデル</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::PinsTable</name>
    <message>
        <source>Curves and figures</source>
        <translation>曲線と数値</translation>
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
        <source>One row for the last press and one per pin: remove button, name, legacy and reference figures; Delete removes the pin of the current row, Ctrl+Z brings back the last removed pin, Ctrl+C copies the selection with its headers</source>
        <translation>最後の Start の行とピンごとの行：削除ボタン、名前、旧来と参照の数値。Delete で現在の行のピンを削除、Ctrl+Z で最後に削除したピンを元に戻し、Ctrl+C で選択範囲を見出し付きでコピーします</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::PinsTableModel</name>
    <message>
        <source>start-up values</source>
        <translation>起動時の値</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲線</translation>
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
        <source>Roc [Ω]</source>
        <translation>Roc [Ω]</translation>
    </message>
    <message>
        <source>Rsc [Ω]</source>
        <translation>Rsc [Ω]</translation>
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
        <source>Vmp [V]</source>
        <translation>Vmp [V]</translation>
    </message>
    <message>
        <source>reference %1</source>
        <translation>参照 %1</translation>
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
        <source>legacy = the figures of the Start command</source>
        <translation>旧 = Start コマンドの数値</translation>
    </message>
    <message>
        <source>reference = the exact figures</source>
        <translation>参照 = 厳密な数値</translation>
    </message>
    <message>
        <source>two-diode</source>
        <translation>2ダイオード</translation>
    </message>
    <message>
        <source>single-diode</source>
        <translation>1ダイオード</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ReadoutBar</name>
    <message>
        <source>Crosshair readout</source>
        <translation>十字線の読み値</translation>
    </message>
    <message>
        <source>The point of a shown curve nearest the pointer, marked by a ring: its voltage, current and power P = V × I, and the curve&apos;s name</source>
        <translation>ポインターに最も近い表示中の曲線上の点（丸印）：その電圧、電流、電力 P = V × I と曲線の名前</translation>
    </message>
    <message>
        <source>Wheel or +/−: zoom   drag: zoom to a rectangle   middle or Ctrl+drag, arrows: pan   double click or 0: show all</source>
        <translation>ホイール / +−: 拡大縮小&#x3000;ドラッグ: 範囲を拡大&#x3000;中ドラッグ / Ctrl+ドラッグ / 矢印: 移動&#x3000;ダブルクリック / 0: 全体表示</translation>
    </message>
    <message>
        <source>log |I|</source>
        <translation>log |I|</translation>
    </message>
    <message>
        <source>Logarithmic current axis</source>
        <translation>対数電流軸</translation>
    </message>
    <message>
        <source>Show |I| on a logarithmic axis, for dark curves and the diode region</source>
        <translation>|I| を対数軸で表示します（暗状態の曲線やダイオード領域に）</translation>
    </message>
    <message>
        <source>Axes…</source>
        <translation>軸…</translation>
    </message>
    <message>
        <source>Axis limits</source>
        <translation>軸の範囲</translation>
    </message>
    <message>
        <source>Type the limits of the voltage and current axes</source>
        <translation>電圧軸と電流軸の範囲を入力します</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::SeriesNames</name>
    <message>
        <source>legacy points</source>
        <translation>旧来の点</translation>
    </message>
    <message>
        <source>reference curve (exact)</source>
        <translation>参照曲線 (厳密解)</translation>
    </message>
    <message>
        <source>maximum power point (reference)</source>
        <translation>最大電力点 (参照)</translation>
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
        <source>slider: %1</source>
        <translation>スライダー: %1</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ShadingChart</name>
    <message>
        <source>string voltage V [V]</source>
        <translation>ストリング電圧 V [V]</translation>
    </message>
    <message>
        <source>String chart</source>
        <translation>ストリングのグラフ</translation>
    </message>
    <message>
        <source>The string&apos;s current and power against its voltage, every local maximum of the power and the global one; + and − zoom, the arrows pan, 0 shows all</source>
        <translation>ストリングの電圧に対する電流と電力、電力のすべての極大と最大; + と − で拡大縮小、矢印キーで移動、0 で全体表示</translation>
    </message>
    <message>
        <source>String legend</source>
        <translation>ストリングの凡例</translation>
    </message>
    <message>
        <source>Every series of the string chart; uncheck one to hide it</source>
        <translation>ストリングのグラフの全系列; チェックを外すと非表示</translation>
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
        <source>string I–V</source>
        <translation>ストリング I–V</translation>
    </message>
    <message>
        <source>string P–V</source>
        <translation>ストリング P–V</translation>
    </message>
    <message>
        <source>local maxima of P (%1)</source>
        <translation>P の極大 (%1)</translation>
    </message>
    <message>
        <source>global maximum</source>
        <translation>最大電力点</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ShadingPanel</name>
    <message>
        <source>Cells</source>
        <translation>セル数</translation>
    </message>
    <message>
        <source>Cells in series, 1 to %1, each the fields&apos; cell</source>
        <translation>直列セル数 (1 から %1)、各セルは入力欄のセル</translation>
    </message>
    <message>
        <source>Bypass groups</source>
        <translation>バイパスグループ</translation>
    </message>
    <message>
        <source>Cells per bypass diode (24), or each group&apos;s cells in string order (24%1 48%1 24); empty: no bypass diode</source>
        <translation>バイパスダイオードあたりのセル数 (24)、または各グループのセル数をストリングの順に (24%1 48%1 24); 空欄: バイパスダイオードなし</translation>
    </message>
    <message>
        <source>Bypass voltage</source>
        <translation>バイパス電圧</translation>
    </message>
    <message>
        <source>VF: a bypassed group&apos;s voltage is −VF [V]</source>
        <translation>VF: バイパスされたグループの電圧は −VF [V]</translation>
    </message>
    <message>
        <source>Shade irradiance</source>
        <translation>影の放射照度</translation>
    </message>
    <message>
        <source>The irradiance G [W/m²] that a click or a drag gives the cells</source>
        <translation>クリックまたはドラッグでセルに与える放射照度 G [W/m²]</translation>
    </message>
    <message>
        <source>All at %1 W/m²</source>
        <translation>すべて %1 W/m²</translation>
    </message>
    <message>
        <source>Full sun</source>
        <translation>全日射</translation>
    </message>
    <message>
        <source>Every cell at %1 W/m² again</source>
        <translation>すべてのセルを %1 W/m² に戻す</translation>
    </message>
    <message>
        <source>Cells per diode</source>
        <translation>セル/ダイオード</translation>
    </message>
    <message>
        <source>VF [V]</source>
        <translation>VF [V]</translation>
    </message>
    <message>
        <source>Click or drag over cells to shade them; hatched: bypassed at the maximum, red: the hot spot</source>
        <translation>セルをクリックまたはドラッグして影にします; 斜線: 最大電力点でバイパス、赤枠: ホットスポット</translation>
    </message>
    <message>
        <source>Shade at G [W/m²]</source>
        <translation>影の G [W/m²]</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>ピン留め</translation>
    </message>
    <message>
        <source>Pin the string</source>
        <translation>ストリングをピン留め</translation>
    </message>
    <message>
        <source>Keep the string&apos;s curve in the chart</source>
        <translation>ストリングの曲線をグラフに残す</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>ピンを外す</translation>
    </message>
    <message>
        <source>PNG…</source>
        <translation>PNG保存…</translation>
    </message>
    <message>
        <source>Save the string chart as PNG</source>
        <translation>ストリングのグラフを PNG で保存</translation>
    </message>
    <message>
        <source>The string chart as shown, with its legend, as a PNG picture</source>
        <translation>表示中のストリングのグラフを凡例付きで PNG 画像に</translation>
    </message>
    <message>
        <source>SVG…</source>
        <translation>SVG保存…</translation>
    </message>
    <message>
        <source>Save the string chart as SVG</source>
        <translation>ストリングのグラフを SVG で保存</translation>
    </message>
    <message>
        <source>The string chart as shown, with its legend, as an SVG drawing</source>
        <translation>表示中のストリングのグラフを凡例付きで SVG 図に</translation>
    </message>
    <message>
        <source>CSV…</source>
        <translation>CSV保存…</translation>
    </message>
    <message>
        <source>Save the string&apos;s curves as CSV</source>
        <translation>ストリングの曲線を CSV で保存</translation>
    </message>
    <message>
        <source>The shown current curves as one CSV: series, V [V], I [A]</source>
        <translation>表示中の電流曲線を 1 つの CSV に: 系列, V [V], I [A]</translation>
    </message>
    <message>
        <source>Cells CSV…</source>
        <translation>セル CSV…</translation>
    </message>
    <message>
        <source>Save the cells as CSV</source>
        <translation>セルを CSV で保存</translation>
    </message>
    <message>
        <source>Each cell at the maximum power point: cell, group, G [W/m²], V [V], I [A], dissipated power [W]</source>
        <translation>最大電力点での各セル: セル, グループ, G [W/m²], V [V], I [A], 消費電力 [W]</translation>
    </message>
    <message>
        <source>Cells of the string</source>
        <translation>ストリングのセル</translation>
    </message>
    <message>
        <source>Each cell coloured by its irradiance, in string order; the band under the cells marks the bypass groups</source>
        <translation>各セルを放射照度の色でストリングの順に表示; セルの下の帯がバイパスグループを示します</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>セル</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message>
        <source>G [W/m²]</source>
        <translation>G [W/m²]</translation>
    </message>
    <message>
        <source>V [V]</source>
        <translation>V [V]</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Dissipated</source>
        <translation>消費</translation>
    </message>
    <message>
        <source>Cells at the maximum</source>
        <translation>最大電力点のセル</translation>
    </message>
    <message>
        <source>Each cell&apos;s voltage, current and dissipated power −V·I at the string&apos;s maximum power point; the hot spot highlighted</source>
        <translation>ストリングの最大電力点での各セルの電圧、電流と消費電力 −V·I; ホットスポットを強調</translation>
    </message>
    <message>
        <source>String figures</source>
        <translation>ストリングの数値</translation>
    </message>
    <message>
        <source>The global maximum, the local maxima, the bypassed groups and the hot spot</source>
        <translation>最大電力点、極大、バイパスされたグループとホットスポット</translation>
    </message>
    <message>
        <source>Shading</source>
        <translation>部分影</translation>
    </message>
    <message>
        <source>The string cannot be computed: %1</source>
        <translation>ストリングを計算できません: %1</translation>
    </message>
    <message>
        <source>no bypass diode</source>
        <translation>バイパスダイオードなし</translation>
    </message>
    <message>
        <source>groups %1</source>
        <translation>グループ %1</translation>
    </message>
    <message>
        <source>#%1 %2 cells: %3 W/m², %4</source>
        <translation>#%1 %2 セル: %3 W/m², %4</translation>
    </message>
    <message>
        <source>No string: see the reason above</source>
        <translation>ストリングがありません: 上の理由を参照してください</translation>
    </message>
    <message>
        <source>No maximum power point: the string delivers no power (Isc = %1 %2)</source>
        <translation>最大電力点がありません: ストリングは電力を出しません (Isc = %1 %2)</translation>
    </message>
    <message>
        <source>Cell %1, group %2: G = %3 W/m²
at the maximum: V = %4 V, I = %5 %6, dissipating %7 %8</source>
        <translation>セル %1、グループ %2: G = %3 W/m²
最大電力点: V = %4 V, I = %5 %6, 消費 %7 %8</translation>
    </message>
    <message>
        <source>Global maximum: P = %1 %2 at V = %3 V, I = %4 %5</source>
        <translation>最大電力点: P = %1 %2 (V = %3 V, I = %4 %5)</translation>
    </message>
    <message numerus="yes">
        <source>%n local maximum(s)</source>
        <translation>
            <numerusform>極大 %n 個</numerusform>
        </translation>
    </message>
    <message>
        <source>no group bypassed at the maximum</source>
        <translation>最大電力点でバイパスされたグループなし</translation>
    </message>
    <message>
        <source>bypassed at the maximum: group %1</source>
        <translation>最大電力点でバイパス: グループ %1</translation>
    </message>
    <message>
        <source>hot spot: cell %1 at %2 V dissipating %3 %4</source>
        <translation>ホットスポット: セル %1 (%2 V) が %3 %4 を消費</translation>
    </message>
    <message>
        <source>no cell dissipates at the maximum</source>
        <translation>最大電力点で電力を消費するセルなし</translation>
    </message>
    <message>
        <source>I [%1]</source>
        <translation>I [%1]</translation>
    </message>
    <message>
        <source>Dissipated [%1]</source>
        <translation>消費 [%1]</translation>
    </message>
    <message>
        <source>Group %1 is bypassed at the maximum</source>
        <translation>グループ %1 は最大電力点でバイパスされています</translation>
    </message>
    <message>
        <source>Pinned: %1</source>
        <translation>ピン留めしました: %1</translation>
    </message>
    <message>
        <source>No pinned string to remove</source>
        <translation>外すピン留めストリングがありません</translation>
    </message>
    <message>
        <source>Removed: %1</source>
        <translation>外しました: %1</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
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
        <source>Shaded string</source>
        <translation>部分影のストリング</translation>
    </message>
    <message>
        <source>No cells to save: the string could not be computed</source>
        <translation>保存するセルがありません: ストリングを計算できませんでした</translation>
    </message>
    <message>
        <source>No pinned string</source>
        <translation>ピン留めしたストリングはありません</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>すべて外す</translation>
    </message>
    <message>
        <source>Removed every pinned string</source>
        <translation>ピン留めしたストリングをすべて外しました</translation>
    </message>
    <message>
        <source>Copied the string chart as a picture</source>
        <translation>ストリングのグラフを画像としてコピーしました</translation>
    </message>
    <message>
        <source>Print the string chart</source>
        <translation>ストリングのグラフを印刷</translation>
    </message>
    <message>
        <source>Printed the string chart</source>
        <translation>ストリングのグラフを印刷しました</translation>
    </message>
    <message>
        <source>Cannot print: the printer could not be started</source>
        <translation>印刷できません: プリンターを開始できませんでした</translation>
    </message>
    <message>
        <source>String temperature</source>
        <translation>ストリングの温度</translation>
    </message>
    <message>
        <source>The common cell temperature Tc [K] of the string&apos;s cells; empty: the T field</source>
        <translation>ストリングの全セルに共通のセル温度 Tc [K]。空欄: T フィールドの値</translation>
    </message>
    <message>
        <source>T field</source>
        <translation>T フィールド</translation>
    </message>
    <message>
        <source>Tc [K]</source>
        <translation>Tc [K]</translation>
    </message>
    <message>
        <source>Unpin a string</source>
        <translation>ストリングのピンを外す</translation>
    </message>
    <message>
        <source>Remove a pinned string, chosen from the list</source>
        <translation>ピン留めしたストリングを一覧から選んで外す</translation>
    </message>
    <message>
        <source>The string uses the single-diode cell: its solver has no second diode (the cell model&apos;s breakdown applies)</source>
        <translation>ストリングは単一ダイオードのセルで計算されます: ストリングの解法には第 2 ダイオードがありません (セルモデルの降伏は適用されます)</translation>
    </message>
    <message>
        <source>String temperature: %1</source>
        <translation>ストリングの温度: %1</translation>
    </message>
    <message>
        <source>%1, %2 K</source>
        <translation>%1、%2 K</translation>
    </message>
</context>
<context>
    <name>brenvik::analysis::ViewHistory</name>
    <message>
        <source>Previous view</source>
        <translation>前の表示</translation>
    </message>
    <message>
        <source>Back to the chart&apos;s previous zoom or pan (Alt+Left)</source>
        <translation>グラフの前の拡大・移動に戻る (Alt+←)</translation>
    </message>
    <message>
        <source>Next view</source>
        <translation>次の表示</translation>
    </message>
    <message>
        <source>Forward to the chart&apos;s next zoom or pan again (Alt+Right)</source>
        <translation>グラフの次の拡大・移動に進む (Alt+→)</translation>
    </message>
</context>
</TS>
