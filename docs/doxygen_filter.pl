#!/usr/bin/perl
# Doxygen input filter for the public headers: their comments are plain // comments written
# for people reading the header; this turns the ones that document a declaration into
# Doxygen's /// form, as they stand, so the header stays as it is:
#   - a comment block directly above a declaration (outside function bodies)  -> ///
#   - a comment after a declaration on the same line (member, enum value)     -> ///<
#   - a comment block above a line that declares several fields at once
#     ("QRgb a = 0, b = 0;")                                -> the text for each of them
#   - the block at the top of the file, before the first #include             -> the file's text
# Section rules ("// ---- name ----") and comments inside function bodies stay plain.
use strict;
use warnings;

my @lines = <>;
my @out;
my $depth = 0;            # brace depth
my @bodyDepth;            # depths at which function bodies opened
my $seenInclude = 0;
my $bannerOpen = 0;

sub inBody { return scalar(@bodyDepth) > 0; }

# Whether a line declares several variables at once: one statement with a comma outside any
# brackets, and no function call or parameter list.
sub declaresSeveral {
    my ($code) = @_;
    return 0 unless $code =~ /^\s*[\w:]+(?:<[^;]*>)?\s+\w+[^;]*;\s*$/;
    return 0 if $code =~ /^\s*(using|typedef|return|friend|template|enum|struct|class|namespace)\b/;
    my $depth = 0;
    my $commas = 0;
    for my $c (split //, $code) {
        if ($c =~ /[(\[{<]/) { return 0 if $c eq '(' && $depth == 0; $depth++; }
        elsif ($c =~ /[)\]}>]/) { $depth--; }
        elsif ($c eq ',' && $depth == 0) { $commas++; }
    }
    return $commas > 0;
}

# The line with the text after each of its declarators, as Doxygen's /**< text */.
sub documentEach {
    my ($line, $text) = @_;
    $text =~ s{\*/}{* /}g;
    my $out = "";
    my $depth = 0;
    for my $c (split //, $line) {
        if ($c =~ /[(\[{<]/) { $depth++; }
        elsif ($c =~ /[)\]}>]/) { $depth--; }
        elsif (($c eq ',' || $c eq ';') && $depth == 0) { $out .= " /**< $text */"; }
        $out .= $c;
    }
    return $out;
}
my %severalText;          # line index -> the comment text for each declarator on it

# Strips string and character literals and comments, for counting braces.
sub code_of {
    my ($l) = @_;
    $l =~ s/"(?:[^"\\]|\\.)*"/""/g;
    $l =~ s/'(?:[^'\\]|\\.)*'/''/g;
    $l =~ s{//.*$}{};
    return $l;
}

for (my $i = 0; $i < @lines; ++$i) {
    my $line = $lines[$i];
    if (!$seenInclude && $line =~ /^\s*#\s*include/) {
        $seenInclude = 1;
    }
    # The file's own text: the comment block before the first include.
    if (!$seenInclude && $line =~ m{^//(?!/)\s?(.*)$}) {
        my $text = $1;
        $text =~ s{<([a-z_]+)>}{\\<$1\\>}g;
        if (!$bannerOpen) {
            push @out, "/// \\file\n";
            $bannerOpen = 1;
        }
        push @out, "/// $text\n";
        next;
    }
    my $code = code_of($line);
    if (!inBody() && $line =~ m{^(\s*)//(?![/!<])\s?(.*)$}) {
        my ($indent, $text) = ($1, $2);
        # "//:" is a comment for translators (lupdate); its text documents the field as well.
        $text =~ s/^:\s*//;
        # Section rules and comments not followed directly by code stay plain.
        my $j = $i + 1;
        $j++ while $j < @lines && $lines[$j] =~ m{^\s*//};
        my $next = $j < @lines ? $lines[$j] : "";
        my $documents = $next !~ /^\s*$/ && $next !~ /^\s*[{}#]/ && $next !~ /^\s*(public|protected|private|signals|public slots|protected slots|private slots)\s*:/
            && $text !~ /^-{3,}/;
        # "<name>" (a header named in the text) is no HTML tag.
        $text =~ s{<([a-z_]+)>}{\\<$1\\>}g;
        if ($documents && declaresSeveral(code_of($next))) {
            # Each field on that line gets the whole text; the comment itself stays plain.
            $severalText{$j} = defined $severalText{$j} ? "$severalText{$j} $text" : $text;
            push @out, $line;
            next;
        }
        push @out, $documents ? "$indent///" . ($text eq "" ? "" : " $text") . "\n" : $line;
        next;
    }
    if (defined $severalText{$i} && $line !~ m{//}) {
        $line = documentEach($line, $severalText{$i});
    }

    # A trailing comment after a member or an enum value.
    if (!inBody() && $line =~ m{^(.*?[;,])(\s*)//(?![/!<])\s?(.*)$} && $1 !~ m{//}) {
        my ($decl, $space, $text) = ($1, $2, $3);
        $line = "$decl$space///< $text\n";
    }
    push @out, $line;
    # Braces: a function body opens where the code before the brace ends a parameter list
    # (or a const / override / noexcept after it, or an initializer list).
    my $opens = () = $code =~ /\{/g;
    my $closes = () = $code =~ /\}/g;
    if ($opens > $closes && !inBody()) {
        my $head = $code;
        my $k = $i;
        # Join the lines before a lone brace to see the head it belongs to.
        while ($head =~ /^\s*\{\s*$/ && $k > 0) { $head = code_of($lines[--$k]) . $head; }
        if ($head =~ /\)\s*(const|override|final|noexcept|mutable|->\s*[\w:<>]+|\s)*\s*\{/
            || $head =~ /^\s*:\s*\w/ || $head =~ /^\s*,\s*\w+\(/ || $head =~ /\)\s*$/ && $code =~ /^\s*\{/) {
            push @bodyDepth, $depth;
        }
    }
    $depth += $opens - $closes;
    while (@bodyDepth && $depth <= $bodyDepth[-1]) { pop @bodyDepth; }
}
# Examples: a run of documentation lines indented by two spaces or more ("//   view->refresh();")
# is code, shown as written (\code ... \endcode) instead of run into one paragraph. A run that
# opens with a list marker ("1.", "-") is an indented list and stays text. The blank comment
# lines around a run carry the commands where there are such, so that lines keep their numbers.
sub isExample { return $_[0] =~ m{^\s*/// {3,}\S}; }
my @final;
for (my $k = 0; $k < @out; ++$k) {
    if (!isExample($out[$k])) {
        push @final, $out[$k];
        next;
    }
    my $end = $k;
    $end++ while $end + 1 < @out && isExample($out[$end + 1]);
    # A list, with its indented continuation lines: the run opens with a list marker, or
    # continues the text of a list item above it (no blank line between).
    my $list = $out[$k] =~ m{^\s*/// +(\d+\.|[-*])\s};
    for (my $b = $k - 1; !$list && $b >= 0 && $out[$b] =~ m{^\s*///\s*\S}; --$b) {
        $list = $out[$b] =~ m{^\s*/// ?(\d+\.|[-*])\s};
    }
    if ($list) {
        push @final, @out[$k .. $end];
        $k = $end;
        next;
    }
    my ($indent) = $out[$k] =~ m{^(\s*)///};
    if (@final && $final[-1] =~ m{^\s*///\s*$}) {
        $final[-1] = "$indent/// \\code\n";
    } else {
        push @final, "$indent/// \\code\n";
    }
    for my $m ($k .. $end) {
        (my $l = $out[$m]) =~ s{\\<([a-z_]+)\\>}{<$1>}g;   # shown as written: no escapes
        push @final, $l;
    }
    if ($end + 1 < @out && $out[$end + 1] =~ m{^\s*///\s*$}) {
        push @final, "$indent/// \\endcode\n";
        $end++;
    } else {
        push @final, "$indent/// \\endcode\n";
    }
    $k = $end;
}
print @final;
